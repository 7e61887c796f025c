#include "platform/desktop/detached_spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::atomic<int> forks{0};

bool gone(pid_t pid) {
  return kill(pid, 0) != 0 && errno == ESRCH;
}

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DetachedSpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool counted = (pthread_atfork([] { ++forks; }, nullptr, nullptr), true);
    static_cast<void>(counted);
    folder_ = fs::temp_directory_path() / ("detached-spawn-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

// What the program finds: its folder, standard input, descriptors and signal mask are its own,
// not the host's; the host is not forked for it, and it is reaped once it ends.
TEST_F(DetachedSpawnTest, TheProgramStartsCleanWithoutAForkAndIsReapedWhenItEnds) {
  // A descriptor of the host without close-on-exec, and a blocked signal, as hosts have.
  const int host_descriptor = open("/dev/null", O_RDONLY);
  ASSERT_GE(host_descriptor, 3);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &blocked, &before);
  const int forks_before = forks.load();
  const fs::path out = folder_ / "seen";
  const auto pid = spawnDetached(
      {"sh", "-c",
       "{ pwd; readlink /proc/$$/fd/0; ls /proc/$$/fd; grep SigBlk /proc/$$/status; } > " +
           out.string() + ".part && mv " + out.string() + ".part " + out.string()},
      folder_.string(), "the probe");
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  close(host_descriptor);
  ASSERT_TRUE(pid.has_value());
  EXPECT_EQ(forks.load(), forks_before);
  ASSERT_TRUE(runMainLoopUntil([&] { return gone(*pid); }, 10000)) << "the program was not reaped";
  std::istringstream seen(contentsOf(out));
  std::string directory, input, line;
  std::getline(seen, directory);
  std::getline(seen, input);
  EXPECT_EQ(fs::path(directory), fs::canonical(folder_));
  EXPECT_EQ(input, "/dev/null");
  std::string blocked_line;
  while (std::getline(seen, line)) {
    if (line.rfind("SigBlk:", 0) == 0) {
      blocked_line = line;
    } else {
      // Only the standard three and the one ls itself opens to read the folder.
      EXPECT_NE(line, std::to_string(host_descriptor)) << "the host's descriptor was inherited";
    }
  }
  EXPECT_EQ(blocked_line, "SigBlk:\t0000000000000000");
}

TEST_F(DetachedSpawnTest, AProgramThatCannotStartIsLoggedWithTheReason) {
  LogCapture log;
  EXPECT_FALSE(spawnDetached({(folder_ / "missing").string()}, "", "the missing tool"));
  EXPECT_FALSE(spawnDetached({}, "", "nothing at all"));
  EXPECT_TRUE(
      log.contains("[workspace] cannot launch the missing tool: No such file or directory"));
  EXPECT_TRUE(log.contains("[workspace] cannot launch nothing at all: no program"));
}

}  // namespace
}  // namespace platform
