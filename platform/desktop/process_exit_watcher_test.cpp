/*
 * Checks the watcher against real child processes while the main loop runs: one that is killed but
 * left as a zombie, ids with no process behind them, and a callback that destroys its own watcher.
 * Each child is killed and reaped by the test itself.
 */
#include "platform/desktop/process_exit_watcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

#include "platform/base/main_thread.h"
#include "tests/support/test_child.h"

namespace platform {
namespace {

pid_t startSleeper() {
  return test_support::startTestProgram("sleep", {"1009"});
}

TEST(ProcessExitWatcherTest, ReportsTheEndOfTheProcessOnce) {
  const pid_t pid = startSleeper();
  int reports = 0;
  ProcessExitWatcher watcher(pid, [&] { ++reports; });
  runMainLoopUntil([] { return false; }, 300);
  EXPECT_EQ(reports, 0) << "still running";

  // Left unreaped: a zombie has ended for everyone but its parent.
  kill(pid, SIGKILL);
  EXPECT_TRUE(runMainLoopUntil([&] { return reports > 0; }, 5000));
  // Reaping comes after the first report, and the loop then runs on so that a second report would
  // be counted.
  waitpid(pid, nullptr, 0);
  runMainLoopUntil([] { return false; }, 200);
  EXPECT_EQ(reports, 1);
}

TEST(ProcessExitWatcherTest, AProcessGoneAlreadyIsReportedAtOnce) {
  const pid_t pid = startSleeper();
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  // 0 and -1 name no single process and must be reported just like the reaped pid.
  for (const int gone : {static_cast<int>(pid), 0, -1}) {
    bool reported = false;
    ProcessExitWatcher watcher(gone, [&] { reported = true; });
    EXPECT_FALSE(reported) << "reported from the main context, not from the constructor";
    EXPECT_TRUE(runMainLoopUntil([&] { return reported; }, 2000)) << gone;
  }
}

TEST(ProcessExitWatcherTest, TheReportMayEndTheWatcher) {
  const pid_t pid = startSleeper();
  std::unique_ptr<ProcessExitWatcher> watcher;
  // The callback captures the pointer by reference, so it empties the very variable the loop
  // condition looks at.
  watcher = std::make_unique<ProcessExitWatcher>(pid, [&] { watcher.reset(); });
  kill(pid, SIGKILL);
  EXPECT_TRUE(runMainLoopUntil([&] { return !watcher; }, 5000));
  waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace platform
