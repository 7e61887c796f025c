// The resumable download against nginx, a server that implements ranges as HTTP says: the
// continuation's "bytes=<resume>-<total>" (an end one past the last byte) must be read as "up to
// the end of the file".

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "tests/support/nginx_server.h"
#include "trellis/update/download_task.h"

namespace trellis {
namespace {

using test_support::NginxServer;

constexpr int kDeadlineMs = 20000;

// Repeatable content in which a misplaced piece shows up. The product alone repeats after 256
// bytes, so i / 509 shifts the pattern as it goes: bytes 0 and 256 are both 0, but byte 512 is 1.
std::string fileBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 131 + i / 509) & 0xff);
  }
  return bytes;
}

TEST(DownloadTaskNginxTest, ContinuationRangeReachesTheEndOfTheFile) {
  ASSERT_TRUE(std::filesystem::exists(NginxServer::kProgram)) << "nginx-light is not installed";
  // The process id keeps the directories of simultaneous test runs apart.
  NginxServer nginx(testing::TempDir() + "/nginx-range-" + std::to_string(::getpid()));
  const std::string file = fileBytes(5000);
  ASSERT_TRUE(platform::writeFileAtomically(nginx.root() + "/setup.dmg", file));
  ASSERT_TRUE(nginx.start());

  struct Case {
    size_t resume_bytes;
    const char* logged;
  };
  // Each log entry shows the path, the range asked for, the status and the body bytes sent: 5000 -
  // 1000 = 4000, the whole file from 0, and the single last byte from 4999.
  for (const Case& c : {Case{1000, "/setup.dmg [bytes=1000-5000] 206 4000"},
                        Case{0, "/setup.dmg [bytes=0-5000] 206 5000"},
                        Case{4999, "/setup.dmg [bytes=4999-5000] 206 1"}}) {
    SCOPED_TRACE(c.logged);
    auto task = DownloadTask::initWithURL(nginx.url("/setup.dmg"), file.substr(0, c.resume_bytes),
                                          static_cast<int64_t>(file.size()));
    int64_t announced = 0;
    double last_progress = 0;
    bool completed = false;
    task->setGetFileSizeBlock([&](int64_t size) { announced = size; });
    task->setProgressBlock([&](double received) { last_progress = received; });
    task->setDownloadTaskResposeBlock([&](DownloadTask&) { completed = true; });
    task->start();
    // A failed transfer makes no completion call, so it shows up here as a timeout.
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return completed; }, kDeadlineMs));
    // The server announces just the part it sends, 4000 bytes in the first case, while fileSize()
    // below keeps the full 5000.
    EXPECT_EQ(announced, static_cast<int64_t>(file.size() - c.resume_bytes));
    EXPECT_EQ(last_progress, static_cast<double>(file.size()));
    EXPECT_EQ(task->fileSize(), static_cast<int64_t>(file.size()));
    EXPECT_TRUE(task->data() == file);
    // The log line may be written after the client has its last byte, so it is waited for.
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] { return nginx.accessLog().find(c.logged) != std::string::npos; }, kDeadlineMs))
        << nginx.accessLog();
  }
}

}  // namespace
}  // namespace trellis
