#include "platform/base/log_writer.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/secret_mask.h"

namespace platform {
namespace {

// A sink that holds the log thread inside its first line until released, as a slow system log
// would: whatever is logged meanwhile waits in the queue.
class StalledLog {
 public:
  StalledLog() {
    previous_ = setLogSink([this](const std::string& line) {
      std::unique_lock lock(mutex_);
      lines_.push_back(line);
      entered_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
    });
    logLine("stalled here");
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return entered_; });
  }
  ~StalledLog() {
    release();
    setLogSink(std::move(previous_));
  }

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

  std::vector<std::string> lines() {
    flushLog();
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool entered_ = false;
  bool released_ = false;
  LogSink previous_;
};

// A flood while the writer is held: every call returns, what is kept fits the bound, and one
// line says exactly how many were dropped.
TEST(LogWriterTest, AFloodWhileTheLogIsStalledDropsLinesAndCountsThem) {
  StalledLog log;
  constexpr int kLines = 100000;
  const std::string padding(200, 'p');
  for (int i = 0; i < kLines; ++i) {
    logf("flood %d %s", i, padding.c_str());
  }
  log.release();
  const auto lines = log.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "stalled here");
  int kept = 0;
  uint64_t dropped = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    unsigned long long count = 0;
    if (std::sscanf(lines[i].c_str(), "[log] %llu lines were dropped here:", &count) == 1) {
      dropped += count;
      continue;
    }
    // The kept ones are the first, in order: nothing fits again until the writer goes on.
    ASSERT_EQ(lines[i], "flood " + std::to_string(kept) + " " + padding) << i;
    ++kept;
  }
  EXPECT_GT(dropped, 0u);
  EXPECT_EQ(kept + dropped, static_cast<uint64_t>(kLines));
  // What was held at once stayed within the bound (each kept line holds more than its text).
  EXPECT_LT(static_cast<size_t>(kept) * (padding.size() + 10), LogWriter::kQueueCapacity);
}

// Lines wait in the queue while the secret set changes: each is masked with the set of the
// moment it was logged.
TEST(LogWriterTest, ALineIsMaskedWithTheSecretsOfTheMomentItWasLogged) {
  const std::string cookie = "SID=writer-test-secret-1; TOKEN=writer-test-token-2";
  const std::string aged = "writer-test-aged-out-secret";
  {
    StalledLog log;
    registerSecret(cookie);
    registerSecret(aged);
    logf("request with %s and %s", cookie.c_str(), aged.c_str());
    logLine("token alone: writer-test-token-2");
    // Unregistered, and pushed out of the set by newer ones, before the lines are written.
    unregisterSecret(cookie);
    for (int i = 0; i < 40; ++i) {
      registerSecret("writer-test-newer-" + std::to_string(i));
    }
    EXPECT_EQ(maskSecrets(aged), aged);
    logf("after: %s", aged.c_str());
    log.release();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "request with *** and ***");
    EXPECT_EQ(lines[2], "token alone: ***");
    EXPECT_EQ(lines[3], "after: " + aged);
  }
  for (int i = 0; i < 40; ++i) {
    unregisterSecret("writer-test-newer-" + std::to_string(i));
  }
}

// A cookie larger than half the queue cannot travel with the lines: they are masked where they
// are logged instead, and none is lost.
TEST(LogWriterTest, ASecretSetLargerThanTheQueueStillMasksEveryLine) {
  const std::string huge =
      "HUGE=" + std::string(LogWriter::kQueueCapacity, 'h') + "; PART=writer-test-huge-part";
  registerSecret(huge);
  {
    StalledLog log;
    logf("with the part %s", "writer-test-huge-part");
    logLine("plain line");
    log.release();
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "with the part ***");
    EXPECT_EQ(lines[2], "plain line");
  }
  unregisterSecret(huge);
}

// What a forked child with a busy parent log reads on `fd` within `timeout_ms` (it ends there).
std::string readUntilClosed(int fd, int timeout_ms) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
      return text;
    }
    char chunk[256];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got <= 0) {
      return text;
    }
    text.append(chunk, static_cast<size_t>(got));
  }
}

// A host may fork while its threads log and the child may log and exit(): the child writes its
// own line (masked) and ends, although the log thread that held the locks is not in it.
TEST(LogWriterTest, AForkedChildLogsAndExitsWhileTheParentLogs) {
#if defined(__SANITIZE_ADDRESS__)
  // This compiler's AddressSanitizer keeps its allocator's locks across fork() with no fork
  // handler: a child's exit-time leak check waits for a lock another thread held at the fork.
  GTEST_SKIP() << "the sanitizer's allocator is not fork-safe";
#endif
  const std::string cookie = "SID=fork-test-secret-value";
  registerSecret(cookie);
  LogSink previous = setLogSink([](const std::string&) {});
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    while (flooding) {
      logf("parent line with %s", cookie.c_str());
    }
  });
  for (int round = 0; round < 20; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_fds[0]);
      const int out = pipe_fds[1];
      setLogSink([out](const std::string& line) {
        const std::string text = line + "\n";
        (void)!::write(out, text.data(), text.size());
      });
      logf("child line with %s", cookie.c_str());
      std::exit(0);
    }
    ::close(pipe_fds[1]);
    const std::string said = readUntilClosed(pipe_fds[0], 10000);
    ::close(pipe_fds[0]);
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == 0) {
      ::usleep(200 * 1000);
    }
    if (::waitpid(child, &status, WNOHANG) == 0) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "the child of round " << round << " hung in its exit";
      break;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    EXPECT_EQ(said, "child line with ***\n") << "round " << round;
  }
  flooding = false;
  flood.join();
  setLogSink(std::move(previous));
  unregisterSecret(cookie);
}

// The default queue holds a line of 100 KiB: written (cut to what a log line holds), not
// dropped; once the queue is made, its capacity stays.
TEST(LogWriterQueueCapacityTest, DefaultQueueHoldsALargeLine) {
  std::vector<std::string> lines;
  std::mutex mutex;
  const LogWriter::Sink previous = setLogSink([&](const std::string& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
  });
  logLine(std::string(100 * 1024, 'x'));
  flushLog();
  setLogSink(previous);
  ASSERT_EQ(lines.size(), 1u) << "dropped, or more than the line";
  EXPECT_NE(lines[0].find(std::string(1024, 'x')), std::string::npos);
  EXPECT_FALSE(setLogQueueCapacity(64 * 1024)) << "the queue is made";
}

}  // namespace
}  // namespace platform
