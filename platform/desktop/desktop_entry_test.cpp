/*
 * Checks the parsing of desktop entries on texts held in memory, from the splitting of single Exec
 * values to whole entries that are accepted or refused. The folder search is tested through
 * environment variables set in a ScopedEnvironment. No application is started, and the paths
 * passed in serve only as names.
 */
#include "platform/desktop/desktop_entry.h"

#include <gtest/gtest.h>

#include "platform/desktop/test_support/scoped_environment.h"

namespace platform {
namespace {

using Arguments = std::vector<std::string>;

TEST(DesktopEntryTest, ExecLinesSplitByTheirQuotingRules) {
  struct Case {
    const char* exec;
    Arguments expected;
  };
  // The rows pass no addresses, and their name and path come from the call below. Raw string
  // literals show the text as splitExec receives it, after the escapes of the entry's string
  // values have been undone.
  const Case cases[] = {
      {"/usr/bin/app --flag value", {"/usr/bin/app", "--flag", "value"}},
      {"  app   spaced\targs ", {"app", "spaced", "args"}},
      {R"("/opt/My App/bin" "two words")", {"/opt/My App/bin", "two words"}},
      {R"(app "quote \" dollar \$ tick \` slash \\")",
       {"app", R"(quote " dollar $ tick ` slash \)"}},
      {R"(app "")", {"app", ""}},
      {"app a\"b c\"d", {"app", "ab cd"}},
      // Nothing is opened, so file and URL codes go, whole arguments or inside one.
      {"app %U --file=%f %i", {"app", "--file="}},
      {"app %% 100%%", {"app", "%", "100%"}},
      {"app --name=%c --entry %k", {"app", "--name=Viewer", "--entry", "/apps/viewer.desktop"}},
  };
  // The exec text is printed with a failure, since the rows share the same assertions.
  for (const Case& c : cases) {
    auto split = splitExec(c.exec, "Viewer", "/apps/viewer.desktop");
    ASSERT_TRUE(split) << c.exec;
    EXPECT_EQ(*split, c.expected) << c.exec;
  }
  // An unclosed quote gives no value at all, not the arguments found so far.
  EXPECT_FALSE(splitExec(R"(app "unclosed)", "", ""));
}

TEST(DesktopEntryTest, ReadsTheApplicationFromItsMainGroup) {
  const char* content =
      "# comment\n"
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Browser\n"
      "Name[de]=Browser DE\n"
      "Exec=/opt/browser/run\\s--x %U\n"
      "Path=/opt/browser\n"
      "\n"
      "[Desktop Action new-window]\n"
      "Exec=/opt/browser/run --new-window\n"
      "Name=Other\n";
  // The content has two traps: a localised name that must not replace "Browser", and an action
  // group whose Exec and Name come later and must be ignored.
  auto entry = parseDesktopEntry("/apps/org.example.Browser.desktop", content);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->identifier, "org.example.Browser");
  EXPECT_EQ(entry->name, "Browser");
  EXPECT_EQ(entry->working_directory, "/opt/browser");
  // "\s" is a space before the arguments are split.
  EXPECT_EQ(entry->command, (Arguments{"/opt/browser/run", "--x"}));
}

// Every text breaks one condition: the type, the Hidden key, a missing Exec, an Exec that expands
// to nothing, an open quote, the wrong group, or no content at all.
TEST(DesktopEntryTest, OnlyUsableApplicationsAreEntries) {
  const char* rejected[] = {
      "[Desktop Entry]\nType=Link\nExec=app\n",
      "[Desktop Entry]\nType=Application\nExec=app\nHidden=true\n",
      "[Desktop Entry]\nType=Application\n",
      "[Desktop Entry]\nType=Application\nExec=%U\n",
      "[Desktop Entry]\nType=Application\nExec=\"broken\n",
      "[Other]\nType=Application\nExec=app\n",
      "",
  };
  for (const char* content : rejected) {
    EXPECT_FALSE(parseDesktopEntry("/apps/x.desktop", content)) << content;
  }
  // The content is acceptable here; the file name alone, lacking the suffix, causes the refusal.
  EXPECT_FALSE(parseDesktopEntry("/apps/x.txt", "[Desktop Entry]\nType=Application\nExec=a\n"));
}

TEST(DesktopEntryTest, FoldersFollowTheXdgVariables) {
  testing::ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", "/home/u/data");
  // The doubled colon holds an empty part, which must not yield a folder.
  environment.set("XDG_DATA_DIRS", "/one::/two");
  EXPECT_EQ(applicationDirectories(),
            (Arguments{"/home/u/data/applications", "/one/applications", "/two/applications"}));
  // Only the system folders fall back to their defaults; the user's folder still comes from
  // XDG_DATA_HOME.
  environment.unset("XDG_DATA_DIRS");
  EXPECT_EQ(applicationDirectories(),
            (Arguments{"/home/u/data/applications", "/usr/local/share/applications",
                       "/usr/share/applications"}));
}

}  // namespace
}  // namespace platform
