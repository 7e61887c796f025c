#include "platform/base/files.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "tests/support/test_child.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class WriteFileAtomicallyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / ("files-test-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

// Names up to the file system's limit, in any script, are written whole and leave no sibling.
TEST_F(WriteFileAtomicallyTest, TheLongestNamesAreWrittenWithNothingLeftBeside) {
  std::string cjk;
  for (int i = 0; i < 85; ++i) {
    cjk += "安";  // 3 bytes each: 255 in all
  }
  for (const std::string& name : {std::string(255, 'n'), cjk, std::string("short")}) {
    const fs::path path = folder_ / name;
    ASSERT_TRUE(writeFileAtomically(path.string(), "contents")) << name.size();
    EXPECT_EQ(readFile(path.string()), "contents");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 3);
}

TEST_F(WriteFileAtomicallyTest, TheFileGetsTheModeTheUmaskAllows) {
  const mode_t previous = umask(027);
  const fs::path path = folder_ / "masked";
  ASSERT_TRUE(writeFileAtomically(path.string(), "x"));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(umask(previous), 027u);  // and the mask is as it was
}

// A disk that fills up while a file is written (played by a file-size limit, which fails writes
// the same way): the write fails, nothing half-written is left, and what was saved under the
// name before stays whole. Run in a child, whose limit ends with it.
TEST_F(WriteFileAtomicallyTest, AFullDiskLeavesTheEarlierFileWhole) {
  const fs::path path = folder_ / "installer.dmg";
  ASSERT_TRUE(writeFileAtomically(path.string(), "the earlier, whole file"));
  const pid_t child = test_support::forkTestChild();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(writeFileAtomically(path.string(), std::string(1 << 20, 'x')) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
  EXPECT_EQ(readFile(path.string()), "the earlier, whole file");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// A folder counts as this user's private one only when nobody else can have put it there or
// see into it.
TEST_F(WriteFileAtomicallyTest, OnlyAFolderOfTheUsersOwnClosedToOthersIsPrivate) {
  const fs::path closed = folder_ / "closed";
  mkdir(closed.c_str(), 0700);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool is_private;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, true},
      {"own 0700", [](const fs::path& p) { mkdir(p.c_str(), 0700); }, true},
      {"open to the group",
       [](const fs::path& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0750); }, false},
      {"open to all", [](const fs::path& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0777); },
       false},
      {"a link to a private folder",
       [&](const fs::path& p) { fs::create_directory_symlink(closed, p); }, false},
      {"a file", [](const fs::path& p) { writeFileAtomically(p.string(), "x"); }, false},
      {"another user's",
       [](const fs::path& p) { mkdir(p.c_str(), 0700), chown(p.c_str(), 65534, 65534); },
       geteuid() != 0},  // only root can give a folder away; for anyone else it stays theirs
  };
  for (const Case& c : cases) {
    const fs::path path = folder_ / c.name;
    c.make(path);
    EXPECT_EQ(makePrivateFolder(path.string()), c.is_private) << c.name;
  }
  struct stat made {};
  ASSERT_EQ(lstat((folder_ / "missing").c_str(), &made), 0);
  EXPECT_TRUE(S_ISDIR(made.st_mode));
  EXPECT_EQ(made.st_mode & 0777, 0700u);
}

TEST(TemporaryDirectoryTest, IsTmpdirOrAFolderOfTheUsersOwnInTmp) {
  testing::ScopedEnvironment environment;
  environment.set("TMPDIR", "/srv/scratch//");
  EXPECT_EQ(temporaryDirectory(), "/srv/scratch");
  environment.unset("TMPDIR");
  const std::string own = temporaryDirectory();
  EXPECT_EQ(own, "/tmp/trellis-" + std::to_string(geteuid()));
  EXPECT_TRUE(makePrivateFolder(own));
}

}  // namespace
}  // namespace platform
