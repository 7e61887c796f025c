#include "platform/base/atomic_file_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "tests/support/private_tmpfs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class AtomicFileWriterTest : public testing::Test {
 protected:
  // A death test's process works in its parent's folder.
  static constexpr const char* kFolderVariable = "TRELLIS_TEST_WRITER_FOLDER";

  void SetUp() override {
    const char* parents = std::getenv(kFolderVariable);
    folder_ = parents
                  ? fs::path(parents)
                  : fs::path(testing::TempDir()) / ("atomic-writer-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ASSERT_TRUE(writeFileAtomically(path(), "the earlier, whole file"));
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string path() const { return (folder_ / "installer.dmg").string(); }

  fs::path folder_;
};

// Until commit the name holds the earlier file and the bytes lie in one hidden sibling; commit
// puts them all under the name and leaves nothing beside it.
TEST_F(AtomicFileWriterTest, PiecesTakeTheNameOnlyOnCommit) {
  AtomicFileWriter file(path());
  ASSERT_TRUE(file.open());
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string piece(1 << 20, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(file.write(piece));
    expected += piece;
  }
  EXPECT_EQ(readFile(path()), "the earlier, whole file");
  const std::vector<std::string> during = entries(folder_);
  ASSERT_EQ(during.size(), 2u);
  EXPECT_TRUE(during[0].starts_with(".installer.dmg.")) << during[0];
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(readFile(path()) == expected);
  EXPECT_EQ(entries(folder_), std::vector<std::string>{"installer.dmg"});
}

// However the writer ends without a commit, the earlier file stays whole and the sibling goes.
TEST_F(AtomicFileWriterTest, EndingWithoutCommitLeavesTheEarlierFile) {
  {
    AtomicFileWriter dropped(path());
    ASSERT_TRUE(dropped.open() && dropped.write("half"));
  }
  AtomicFileWriter discarded(path());
  ASSERT_TRUE(discarded.open() && discarded.write("half"));
  discarded.discard();
  EXPECT_FALSE(discarded.commit());
  EXPECT_EQ(readFile(path()), "the earlier, whole file");
  EXPECT_EQ(entries(folder_), std::vector<std::string>{"installer.dmg"});
}

// The process's end removes its siblings, while a forked child's end leaves its parent's alone.
// Run in a fresh process of its own, which ends for good.
TEST_F(AtomicFileWriterTest, TheProcessEndRemovesItsSiblings) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const size_t entries_with_sibling = 2;
  setenv(kFolderVariable, folder_.c_str(), 1);
  EXPECT_EXIT(
      {
        // Never destroyed, only the end cleans up; held by a static, so that the leak check
        // of a sanitizer build sees it reachable, as in the library's own use.
        static auto* file = new AtomicFileWriter(path());
        if (!file->open() || !file->write("half")) {
          std::_Exit(2);
        }
        const pid_t child = fork();
        if (child == 0) {
          std::exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::exit(entries(folder_).size() == entries_with_sibling ? 0 : 3);
      },
      testing::ExitedWithCode(0), "");
  unsetenv(kFolderVariable);
  EXPECT_EQ(readFile(path()), "the earlier, whole file");
  EXPECT_EQ(entries(folder_), std::vector<std::string>{"installer.dmg"});
}

// A real full disk: the write that does not fit fails with ENOSPC, the commit refuses the cut
// file and frees what it had taken, and the earlier file stays whole.
TEST_F(AtomicFileWriterTest, AFullDiskFailsTheWriteAndTheCommit) {
  RUN_ON_A_PRIVATE_TMPFS(disk, 1 << 20);
  const std::string on_disk = disk.folder() + "/installer.dmg";
  ASSERT_TRUE(writeFileAtomically(on_disk, std::string(300 * 1024, 'e')));
  AtomicFileWriter file(on_disk);
  ASSERT_TRUE(file.open());
  bool failed = false;
  for (int i = 0; i < 16 && !failed; ++i) {
    failed = !file.write(std::string(128 * 1024, 'n'));
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(file.error(), ENOSPC);
  EXPECT_FALSE(file.commit());
  EXPECT_TRUE(readFile(on_disk) == std::string(300 * 1024, 'e'));
  EXPECT_EQ(entries(disk.folder()), std::vector<std::string>{"installer.dmg"});
  // The space came back: a file as large as the failed one fits now.
  EXPECT_TRUE(writeFileAtomically(disk.folder() + "/again", std::string(600 * 1024, 'a')));
}

}  // namespace
}  // namespace platform
