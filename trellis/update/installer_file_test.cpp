/*
 * Checks how InstallerFile turns an address into a file name and a path, and how it saves. The
 * naming tests call the static functions directly with accepted and refused addresses, and the
 * path test steers the folder through environment variables and a user-dirs file. The saving tests
 * pump the main loop until the posted outcome arrives, once for a folder that has to be created
 * and once for one that cannot be.
 */
#include "trellis/update/installer_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"

namespace trellis {
namespace {

// Query and fragment are no part of the name, and percent escapes are decoded as UTF-8 bytes:
// "Zelk%20Browser.dmg?sign=abc#x" gives "Zelk Browser.dmg".
TEST(InstallerFileTest, NameIsTheDecodedLastPathComponent) {
  struct Case {
    const char* url;
    const char* name;
  };
  for (const Case& c : {
           Case{"https://dl.zelk.example/mac/ZelkBrowser_126.dmg", "ZelkBrowser_126.dmg"},
           Case{"https://dl.zelk.example/mac/Zelk%20Browser.dmg?sign=abc#x", "Zelk Browser.dmg"},
           Case{"http://127.0.0.1:8080/download/%E5%AE%89%E8%A3%85.dmg", "安装.dmg"},
       }) {
    EXPECT_EQ(InstallerFile::fileNameFor(c.url).value_or("(refused)"), c.name) << c.url;
  }
}

// The escaped forms matter most: "%2E%2E" becomes ".." and "a%2Fb.dmg" becomes "a/b.dmg" only once
// decoded, so a check of the raw text would let them through. Addresses that end in a slash, have
// no path or do not parse give no name either.
TEST(InstallerFileTest, NamesThatCouldLeaveTheFolderAreRefused) {
  for (const char* url : {
           "https://dl.zelk.example/mac/",
           "https://dl.zelk.example",
           "https://dl.zelk.example/mac/.",
           "https://dl.zelk.example/mac/%2E%2E",
           "https://dl.zelk.example/mac/..%2F..%2F.bashrc",
           "https://dl.zelk.example/mac/a%2Fb.dmg",
           "https://dl.zelk.example/mac/evil%00.dmg",
           "not an address",
           "",
       }) {
    EXPECT_FALSE(InstallerFile::fileNameFor(url)) << url;
  }
}

// The folder is the desktop's, in the user's language where the user dirs name one.
TEST(InstallerFileTest, SavePathIsInTheDesktopsDownloadFolder) {
  // The process id keeps test runs that go on at the same time out of each other's folders.
  const std::filesystem::path root =
      std::filesystem::path(testing::TempDir()) / ("installer-dirs-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "home");
  std::filesystem::create_directories(root / "named");
  std::filesystem::create_directories(root / "unnamed");
  ASSERT_TRUE(platform::writeFileAtomically((root / "named/user-dirs.dirs").string(),
                                            "# written by xdg-user-dirs-update\n"
                                            "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                                            "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n"));
  const std::string home = (root / "home").string();
  platform::testing::ScopedEnvironment environment;
  // $HOME in the user-dirs file and the fallback both resolve against this folder, so the expected
  // paths do not depend on the account that runs the test.
  environment.set("HOME", home);
  struct Case {
    const char* config;
    std::string folder;
  };
  for (const Case& c : {Case{"named", home + "/下载"}, Case{"unnamed", home + "/Downloads"}}) {
    // One configuration folder holds a user-dirs file and the other is empty, which leads to the
    // named folder and to the Downloads fallback in turn.
    environment.set("XDG_CONFIG_HOME", (root / c.config).string());
    EXPECT_EQ(InstallerFile::savePathFor("https://dl.zelk.example/a/Z.dmg").value_or(""),
              c.folder + "/Z.dmg")
        << c.config;
  }
  // A known folder is not enough: without a file name there is no path.
  EXPECT_FALSE(InstallerFile::savePathFor("https://dl.zelk.example/a/"));
  std::filesystem::remove_all(root);
}

TEST(InstallerFileTest, SaveCreatesTheFolderAndLeavesOnlyTheWholeFile) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                       ("installer-save-" + std::to_string(getpid())) / "Downloads";
  // Removes the parent as well, so save() has to create two levels of folders.
  std::filesystem::remove_all(folder.parent_path());
  const std::string path = (folder / "Z.dmg").string();
  const std::string content(300000, 'z');
  std::optional<bool> outcome;
  bool on_main_thread = false;
  // The block writes to locals of this test, so the wait below must see the outcome before they go
  // out of scope.
  InstallerFile::save(path, platform::ByteBuffer(content), [&](bool saved) {
    on_main_thread = platform::isMainThread();
    outcome = saved;
  });
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return outcome.has_value(); }, 20000));
  EXPECT_TRUE(*outcome);
  EXPECT_TRUE(on_main_thread);
  EXPECT_EQ(platform::readFile(path).value_or(""), content);
  // The folder is new, so a count of one means the image itself and nothing else.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u);  // no temporary file left beside it
}

TEST(InstallerFileTest, FailedSaveReportsFalseAndWritesNothing) {
  const std::filesystem::path blocker =
      std::filesystem::path(testing::TempDir()) / ("not-a-folder-" + std::to_string(getpid()));
  ASSERT_TRUE(platform::writeFileAtomically(blocker.string(), "file"));
  // The parent of this path is an ordinary file, so creating the folder fails and so does the
  // write. The failure must still reach the callback as false, or a caller would wait for ever.
  const std::string path = (blocker / "Z.dmg").string();  // a folder that cannot exist
  std::optional<bool> outcome;
  InstallerFile::save(path, platform::ByteBuffer(std::string_view("bytes")),
                      [&](bool saved) { outcome = saved; });
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return outcome.has_value(); }, 20000));
  EXPECT_FALSE(*outcome);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace trellis
