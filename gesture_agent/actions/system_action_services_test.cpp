/*
 * Runs the real desktop services end to end: a gesture goes through the rule list to the services,
 * which launch a throwaway browser described by a temporary desktop entry. The browser is a shell
 * script that records its arguments in a file, and the tests compare that file and the captured
 * log with what they expect.
 */
#include "gesture_agent/actions/system_action_services.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/base/settings.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "platform/desktop/user_notification_center.h"
#include "platform/x11/key_event_poster.h"

namespace gesture {
namespace {

class SystemActionServicesTest : public testing::Test {
 protected:
  SystemActionServicesTest()
      : services_(platform::KeyEventPoster::create(),
                  platform::UserNotificationCenter::defaultUserNotificationCenter()),
        rules_(services_, scripts_) {}

  // Declared before rules_, which is constructed from services_ and scripts_ and so must come
  // after both.
  SystemActionServices services_;
  AppleScriptsList scripts_;
  RuleList rules_;
};

// The home-page rule launches the browser's desktop entry with the page for its %U; a name with
// shell syntax in it is only ever a name.
TEST_F(SystemActionServicesTest, HomePageRuleLaunchesTheBrowsersEntryWithThePage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString output = QDir(dir.path()).filePath("arguments");
  const QString marker = QDir(dir.path()).filePath("marker");
  const QString browser = QDir(dir.path()).filePath("browser");
  QFile script(browser);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script writes to a .tmp file and then renames it, so once the output file exists its
  // contents are complete and the wait below can't read half a line.
  script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output.toUtf8() + ".tmp'\nmv '" +
               output.toUtf8() + ".tmp' '" + output.toUtf8() + "'\n");
  script.close();
  ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // If a shell ever interpreted this name, the touch command would create the marker file, whose
  // absence is checked after the loop.
  const std::string name = "Vazi'Vu; touch \"" + marker.toStdString() + "\" $(touch marker)";
  ASSERT_TRUE(QDir().mkpath(QDir(dir.path()).filePath("applications")));
  QFile entry(QDir(dir.path()).filePath("applications/org.example.Browser.desktop"));
  ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
  entry.write(("[Desktop Entry]\nType=Application\nName=" + name +
               "\nExec=" + browser.toStdString() + " --new-window %U\n")
                  .c_str());
  entry.close();
  platform::testing::ScopedEnvironment environment;
  // Points at a directory that is never created, so the entries come from the temporary
  // applications directory and not from the user's own.
  environment.set("XDG_DATA_HOME", QDir(dir.path()).filePath("home").toStdString());
  environment.set("XDG_DATA_DIRS", dir.path().toStdString());

  // The same entry is found first by its identifier and then by its display name. The output is
  // removed on each pass so that the second can't succeed on the first one's file.
  for (const std::string& application : {std::string("org.example.Browser"), name}) {
    QFile::remove(output);
    rules_.initData(application);
    EXPECT_TRUE(rules_.handleGesture("LDRDL")) << application;
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return QFileInfo::exists(output); }, 20000));
    QFile result(output);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // One argument per line: the option from Exec, then the page that replaced %U as a single
    // argument.
    EXPECT_EQ(result.readAll().toStdString(),
              "--new-window\n" + platform::Settings::instance().text("kHomePageUrl") + "\n");
  }
  EXPECT_FALSE(QFileInfo::exists(marker));

  platform::LogCapture log;
  rules_.initData("Nobody");
  EXPECT_FALSE(rules_.handleGesture("LDRDL")) << "the click goes to the browser instead";
  EXPECT_TRUE(log.contains("[Mouse Gesture]no application named \"Nobody\" to open"));
}

// A path that doesn't exist makes the start itself fail, which gives both the false result and the
// log line.
TEST_F(SystemActionServicesTest, ProgramThatCannotStartIsLogged) {
  platform::LogCapture log;
  EXPECT_FALSE(services_.startDetached("/nonexistent/program", {}));
  EXPECT_TRUE(log.contains("[Mouse Gesture]could not start /nonexistent/program"));
}

}  // namespace
}  // namespace gesture
