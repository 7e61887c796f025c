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

  SystemActionServices services_;
  AppleScriptsList scripts_;
  RuleList rules_;
};

// The home-page rule really runs the browser named by a hostile application name, with the page
// as its one argument and nothing else run.
TEST_F(SystemActionServicesTest, HomePageRuleRunsTheNamedBrowserWithThePage) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Names cannot hold "/": the injected commands touch a marker in the working folder.
  const QString previous_folder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  const QString marker = QDir(dir.path()).filePath("marker");
  const QString output = QDir(dir.path()).filePath("arguments");
  const QString folder = QDir(dir.path()).filePath("bin it's $(touch marker)");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString browser = QDir(folder).filePath("Vazi'Vu; touch \"marker\" `touch marker`");
  QFile script(browser);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + output.toUtf8() + ".tmp'\nmv '" +
               output.toUtf8() + ".tmp' '" + output.toUtf8() + "'\n");
  script.close();
  ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  rules_.initData(browser.toStdString());
  EXPECT_TRUE(rules_.handleGesture("LDRDL"));

  ASSERT_TRUE(platform::runMainLoopUntil([&] { return QFileInfo::exists(output); }, 20000));
  QFile result(output);
  ASSERT_TRUE(result.open(QIODevice::ReadOnly));
  EXPECT_EQ(result.readAll().toStdString(),
            platform::Settings::instance().text("kHomePageUrl") + "\n");
  EXPECT_FALSE(QFileInfo::exists(marker));
  QDir::setCurrent(previous_folder);
}

TEST_F(SystemActionServicesTest, ProgramThatCannotStartIsLogged) {
  platform::LogCapture log;
  services_.startDetached("/nonexistent/program", {});
  EXPECT_TRUE(log.contains("[Mouse Gesture]could not start /nonexistent/program"));
}

}  // namespace
}  // namespace gesture
