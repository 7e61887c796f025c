/*
 * Checks the text and file helpers against tables of inputs and expected results, and uses real
 * folders to check which paths removeFile deletes and which it refuses. The table tests depend
 * neither on each other nor on the disk. The last test points TMPDIR at a folder of its own, so
 * its set-up, checks and restoring of the variable must stay in that order.
 */
#include "trellis/base/text_utilities.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"

namespace trellis {
namespace {

// The unit is picked before rounding: 1048575 bytes are 1023.999 KB, still below the next step, so
// they print as 1024.00KB and not 1.00MB. The last row is 2 * 2^100 * 1024 bytes, which comes out
// as 2048 of the last unit.
TEST(FormatSizeTest, UnitsAndRounding) {
  struct Case {
    double bytes;
    const char* text;
  } cases[] = {
      {0, "0.00B"},
      {-5, "-5.00B"},
      {1023, "1023.00B"},
      {1024, "1.00KB"},
      {1536, "1.50KB"},
      {1048575, "1024.00KB"},
      {5.0 * 1024 * 1024, "5.00MB"},
      {2.0 * 1.2676506002282294e30 * 1024, "2048.00NB"},  // the last unit keeps growing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatSize(c.bytes), c.text) << c.bytes;
  }
}

// True only when the first version is strictly newer. Components compare as numbers, so 2.0 is
// older than 10.0, and text after the digits is dropped, so 1.2a equals 1.2. With equal leading
// components the longer version wins, even by a zero, as 1.2.0 does against 1.2.
TEST(CompareVersionTest, ComponentsByLeadingInteger) {
  struct Case {
    const char* a;
    const char* b;
    bool newer;
  } cases[] = {
      {"125.0.6422.62", "125.0.6422.61", true},
      {"125.0.6422.61", "125.0.6422.62", false},
      {"2.0", "10.0", false},
      {"1.2.0", "1.2", true},
      {"1.2", "1.2.0", false},
      {"1.2", "1.2", false},
      {"1.2a", "1.2", false},
      {"1.3a", "1.2b", true},
      {"0.1", "", true},
      {"", "", false},
      {" 2.x", "1.9", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareVersion(c.a, c.b), c.newer) << c.a << " vs " << c.b;
  }
}

TEST(HttpToHttpsTest, OnlyLowerCaseHttpWithARestIsUpgraded) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"http://a", "https://a"},
      {"http://", "http://"},
      {"HTTP://a.example/x", "HTTP://a.example/x"},
      {"https://a.example", "https://a.example"},
      {"ftp://a", "ftp://a"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(httpToHttps(c.in), c.out) << c.in;
  }
}

TEST(Md5Test, UpperCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(md5(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(md5("hello"), "5D41402ABC4B2A76B9719D911017C592");
  EXPECT_EQ(md5("https://img.zelk.example/avatar/1.png").size(), 32u);
}

TEST(RemoveFileTest, RemovesFilesAndFoldersSilently) {
  const auto dir = std::filesystem::path(platform::temporaryDirectory()) / "trellis_remove_test";
  std::filesystem::create_directories(dir / "inner");
  std::ofstream(dir / "inner" / "f.txt") << "x";
  removeFile(dir.string());
  EXPECT_FALSE(std::filesystem::exists(dir));
  removeFile(dir.string());  // gone already
  removeFile("");
  // A folder named with a trailing slash is the same folder.
  std::filesystem::create_directories(dir / "inner");
  removeFile(dir.string() + "/");
  EXPECT_FALSE(std::filesystem::exists(dir));
}

// The host names the path: nothing outside the temporary folder is ever deleted, whatever way
// the path is spelled.
TEST(RemoveFileTest, NothingOutsideTheTemporaryFolderIsRemoved) {
  const auto base =
      std::filesystem::path(testing::TempDir()) / ("remove-file-test-" + std::to_string(getpid()));
  const auto tmp = base / "tmp";
  const auto outside = base / "outside";
  const auto link = tmp / "link";
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(tmp);
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "keep.txt") << "x";
  std::filesystem::create_directory_symlink(outside, link);
  // Copied into a string because the setenv below may invalidate what getenv returned. Unset and
  // empty both become an empty string and end as unset.
  const std::string saved_tmpdir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  unsetenv("MAC_CHROMIUM_TMPDIR");

  platform::LogCapture log;
  // The paths lead to the outside folder directly, through .. and through a symlink, then to the
  // temporary folder itself with and without a slash, and to the root.
  for (const std::string& path :
       {outside.string(), (tmp / ".." / "outside").string(), (link / "keep.txt").string(),
        tmp.string(), tmp.string() + "/", std::string("/")}) {
    removeFile(path);
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt")) << path;
  }
  EXPECT_EQ(log.count("[removeFile] refused"), 6u);
  removeFile(link.string());  // the link itself lies in the temporary folder
  // is_symlink looks at the link itself, whereas exists would follow it to the folder outside.
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));

  if (saved_tmpdir.empty()) {
    unsetenv("TMPDIR");
  } else {
    setenv("TMPDIR", saved_tmpdir.c_str(), 1);
  }
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace trellis
