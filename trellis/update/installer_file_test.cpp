/*
 * Checks how an installer address becomes a file path, then how the image under that path is
 * written, committed and discarded on a real disk. The first three tests call the static functions
 * alone; the fixture's tests drive write(), commit() and discard() on objects held by shared_ptr,
 * which commit() needs for its shared_from_this(). Commits and removals run on worker queues, so
 * the tests wait for them, either by running the main loop until the outcome arrives or by polling
 * the folder.
 */
#include "trellis/update/installer_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"

namespace trellis {
namespace {

TEST(InstallerFileTest, NameIsTheDecodedLastPathComponent) {
  struct Case {
    const char* url;
    const char* name;
  };
  // The query "?sign=abc" and the fragment "#x" are no part of the path, so they never reach the
  // name. "%20" becomes a space, and the six escaped bytes of the last case are the UTF-8 form of
  // two Chinese characters.
  for (const Case& c : {
           Case{"https://dl.zelk.example/mac/ZelkBrowser_126.dmg", "ZelkBrowser_126.dmg"},
           Case{"https://dl.zelk.example/mac/Zelk%20Browser.dmg?sign=abc#x", "Zelk Browser.dmg"},
           Case{"http://127.0.0.1:8080/download/%E5%AE%89%E8%A3%85.dmg", "安装.dmg"},
       }) {
    // A refusal becomes the text "(refused)", so a failing case prints a readable name.
    EXPECT_EQ(InstallerFile::fileNameFor(c.url).value_or("(refused)"), c.name) << c.url;
  }
}

TEST(InstallerFileTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // The escaped cases hold only if the name is checked after decoding: "%2E%2E" turns into "..",
  // and "..%2F..%2F.bashrc" is a single component until its "%2F" turn into slashes. An address
  // ending in "/" or without a path leaves an empty name.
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
  const std::filesystem::path root =
      std::filesystem::path(testing::TempDir()) / ("installer-dirs-" + std::to_string(getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "home");
  std::filesystem::create_directories(root / "named");
  std::filesystem::create_directories(root / "unnamed");
  // Only "named" gets a user-dirs.dirs file. "unnamed" stays empty, so the second case below must
  // end in the home's Downloads folder.
  ASSERT_TRUE(platform::writeFileAtomically((root / "named/user-dirs.dirs").string(),
                                            "# written by xdg-user-dirs-update\n"
                                            "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n"
                                            "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n"));
  const std::string home = (root / "home").string();
  platform::testing::ScopedEnvironment environment;
  environment.set("HOME", home);
  struct Case {
    const char* config;
    std::string folder;
  };
  for (const Case& c : {Case{"named", home + "/下载"}, Case{"unnamed", home + "/Downloads"}}) {
    environment.set("XDG_CONFIG_HOME", (root / c.config).string());
    EXPECT_EQ(InstallerFile::savePathFor("https://dl.zelk.example/a/Z.dmg").value_or(""),
              c.folder + "/Z.dmg")
        << c.config;
  }
  // The folder is known here but the name is empty, and one missing half is enough to give no
  // path.
  EXPECT_FALSE(InstallerFile::savePathFor("https://dl.zelk.example/a/"));
  std::filesystem::remove_all(root);
}

// The iterator's order is unspecified, so callers compare against a list of one name or look at
// the count alone.
std::vector<std::string> entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// The temporary file of an uncommitted image is removed on a worker queue.
bool waitForEntries(const std::filesystem::path& folder, const std::vector<std::string>& names) {
  // A steady clock keeps the limit right when the system time is changed during the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (entries(folder) != names && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Read once more after the loop, since the loop also ends when time has run out.
  return entries(folder) == names;
}

// SetUp() clears the folder but does not make it, so a test can see the first write create it; a
// test that needs it beforehand makes it itself.
class InstallerFileWriteTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ =
        std::filesystem::path(testing::TempDir()) / ("installer-write-" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Commits on the worker queue and waits for the outcome on the main thread.
  static bool commitAndWait(InstallerFile& file) {
    std::optional<bool> outcome;
    bool on_main_thread = false;
    file.commit([&](bool saved) {
      on_main_thread = platform::isMainThread();
      outcome = saved;
    });
    // The outcome is posted to the main thread, so this thread has to run its loop; merely
    // sleeping here would never let the callback in.
    EXPECT_TRUE(platform::runMainLoopUntil([&] { return outcome.has_value(); }, 20000));
    EXPECT_TRUE(on_main_thread);
    // A commit that gave no outcome in time counts as not saved.
    return outcome.value_or(false);
  }

  std::filesystem::path root_;
};

// The first write makes the missing folder; the image takes its name only on commit, whole,
// with nothing left beside it. An empty image is saved too.
TEST_F(InstallerFileWriteTest, PiecesTakeTheNameOnCommit) {
  // The first round writes 300000 + 1 + 70000 = 370001 bytes in three pieces; the second writes
  // nothing, so commit() itself has to open the file.
  for (const std::vector<std::string>& pieces :
       {std::vector<std::string>{std::string(300000, 'a'), "b", std::string(70000, 'c')},
        std::vector<std::string>{}}) {
    SCOPED_TRACE(pieces.size());
    // Without this the first round's Z.dmg would still lie there in the second.
    std::filesystem::remove_all(root_);
    const std::string path = (root_ / "Downloads" / "Z.dmg").string();
    auto file = std::make_shared<InstallerFile>(path);
    std::string expected;
    for (const std::string& piece : pieces) {
      ASSERT_TRUE(file->write(piece));
      expected += piece;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(commitAndWait(*file));
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole image.
    EXPECT_TRUE(platform::readFile(path) == expected);
    EXPECT_EQ(entries(root_ / "Downloads"), std::vector<std::string>{"Z.dmg"});
  }
}

// Discarded, or let go before its commit, an image leaves the earlier one whole and no
// temporary file.
TEST_F(InstallerFileWriteTest, AnUncommittedImageLeavesTheEarlierOne) {
  const std::string path = (root_ / "Z.dmg").string();
  std::filesystem::create_directories(root_);
  ASSERT_TRUE(platform::writeFileAtomically(path, "earlier"));
  auto discarded = std::make_shared<InstallerFile>(path);
  ASSERT_TRUE(discarded->write("half"));
  // Two entries: the earlier Z.dmg and the temporary file beside it.
  EXPECT_EQ(entries(root_).size(), 2u);
  discarded->discard();
  EXPECT_TRUE(waitForEntries(root_, {"Z.dmg"}));
  // discard() swapped in a writer that is never opened, while the object still remembers having
  // opened once, so neither a write nor a commit can start a new file.
  EXPECT_FALSE(discarded->write("more"));
  EXPECT_FALSE(commitAndWait(*discarded));
  auto dropped = std::make_shared<InstallerFile>(path);
  ASSERT_TRUE(dropped->write("half"));
  // This drops the last reference, and the destructor discards the temporary file.
  dropped.reset();
  EXPECT_TRUE(waitForEntries(root_, {"Z.dmg"}));
  EXPECT_EQ(platform::readFile(path), "earlier");
}

// A regular file stands where the folder should be. The failure to create the folder is ignored by
// openOnce(), so the reason reported is that of the open that follows, ENOTDIR.
TEST_F(InstallerFileWriteTest, AFolderThatCannotBeMadeFailsTheFirstWrite) {
  std::filesystem::create_directories(root_);
  ASSERT_TRUE(platform::writeFileAtomically((root_ / "blocker").string(), "file"));
  const std::string path = (root_ / "blocker" / "Z.dmg").string();
  auto file = std::make_shared<InstallerFile>(path);
  EXPECT_FALSE(file->write("bytes"));
  EXPECT_EQ(file->failureReason(), std::strerror(ENOTDIR));
  EXPECT_FALSE(commitAndWait(*file));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace trellis
