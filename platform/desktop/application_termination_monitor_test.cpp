/*
 * Starts a real child process that matches a temporary desktop entry, then kills it and expects
 * one report. The main loop is run by hand between steps because the monitor's timer fires only
 * while it runs.
 */
#include "platform/desktop/application_termination_monitor.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "platform/desktop/workspace.h"
#include "tests/support/test_child.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ApplicationTerminationMonitorTest, ReportsTheEndOfARunningApplication) {
  // The process id in the name keeps test runs going on at the same time apart.
  const fs::path root =
      fs::path(temporaryDirectory()) / ("termination_test_" + std::to_string(getpid()));
  fs::create_directories(root / "applications");
  testing::ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", (root / "home").string());
  environment.set("XDG_DATA_DIRS", root.string());
  ASSERT_TRUE(writeFileAtomically((root / "applications/org.example.Napper.desktop").string(),
                                  "[Desktop Entry]\nType=Application\nExec=sleep 1003\n"));
  const pid_t pid = test_support::startTestProgram("sleep", {"1003"});
  Workspace workspace;
  // The monitor records what is running when it is constructed, so the child must be recognised
  // first for the kill to be seen as a change.
  ASSERT_TRUE(runMainLoopUntil(
      [&] { return workspace.identifierOfProcess(pid) == "org.example.Napper"; }, 5000));

  std::vector<std::string> ended;
  ApplicationTerminationMonitor monitor(workspace,
                                        [&](const std::string& id) { ended.push_back(id); });
  // Still running: a few checks go by without a report.
  runMainLoopUntil([] { return false; }, 2500);
  EXPECT_TRUE(ended.empty());

  // Left unreaped on purpose: a zombie has ended as far as anyone but its parent cares.
  kill(pid, SIGKILL);
  // Checks come once a second, so five seconds leave room for several.
  EXPECT_TRUE(runMainLoopUntil([&] { return !ended.empty(); }, 5000));
  EXPECT_EQ(ended, std::vector<std::string>{"org.example.Napper"});
  waitpid(pid, nullptr, 0);
  fs::remove_all(root);
}

}  // namespace
}  // namespace platform
