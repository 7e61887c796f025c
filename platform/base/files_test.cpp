#include "platform/base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

class WriteFileAtomicallyTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("files-test-" + std::to_string(getpid()));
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

}  // namespace
}  // namespace platform
