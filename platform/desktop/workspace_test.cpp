/*
 * Exercises Workspace against real processes and a throwaway tree of desktop entries, checking how
 * processes, windows and names are matched to entries and how launches behave. The fixture points
 * the XDG data folders at its tree; a test then adds entries, starts or launches programs, and
 * polls the main loop until /proc or a written file shows the expected state. Process ids are kept
 * in two lists, by whether the test is the parent, and teardown ends exactly those. The last test
 * reruns the fixture's tests in a child process while a matching process of its own must survive.
 */
#include "platform/desktop/workspace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/process_info.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "tests/support/test_child.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Application folders of a test, with entries that run `sleep` under different arguments.
class WorkspaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps two runs of the test program at the same time from writing
    // or deleting each other's entries.
    root_ = fs::path(temporaryDirectory()) / ("workspace_test_" + std::to_string(getpid()));
    fs::create_directories(root_ / "home/applications");
    fs::create_directories(root_ / "data/applications");
    // By the XDG rules the user's data folder takes precedence over the system ones, so "home" can
    // hide entries of "data".
    environment_.set("XDG_DATA_HOME", (root_ / "home").string());
    environment_.set("XDG_DATA_DIRS", (root_ / "data").string());
    addEntry("data", "org.example.AnySleep", "sleep");
    addEntry("data", "org.example.LongSleep", "/bin/sleep 1001");
    addEntry("data", "org.example.Missing", "/nonexistent/program");
  }

  // Ends only what the test started, by id: other `sleep`s on the machine match the entries too.
  void TearDown() override {
    // SIGKILL cannot be caught or ignored, so the blocking waitpid returns; without it the child
    // would stay a zombie while the test program runs.
    for (pid_t pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    for (pid_t pid : launched_) {
      kill(pid, SIGKILL);  // detached by the launch: reaped by the system, not by the test
    }
    fs::remove_all(root_);
  }

  // The identifier doubles as the entry's Name. A failed ASSERT_TRUE leaves only this helper: the
  // calling test goes on, with the failure recorded.
  void addEntry(const char* folder, const std::string& identifier, const std::string& exec) {
    ASSERT_TRUE(writeFileAtomically(
        (root_ / folder / "applications" / (identifier + ".desktop")).string(),
        "[Desktop Entry]\nType=Application\nName=" + identifier + "\nExec=" + exec + "\n"));
  }

  // Starts `sleep` with the argument as a child of the test, and waits until it runs.
  pid_t startSleep(const char* seconds) {
    const pid_t pid = test_support::startTestProgram("sleep", {seconds});
    // Recorded before the wait, so that teardown ends the child even when the wait below times
    // out.
    started_.push_back(pid);
    // The new program shows in /proc/PID/exe before its arguments do in /proc/PID/cmdline.
    const std::string cmdline = "/proc/" + std::to_string(pid) + "/cmdline";
    // Until its exec the child still shows the test program's own executable, hence the comparison
    // with getpid().
    EXPECT_TRUE(runMainLoopUntil(
        [&] {
          return processExecutable(pid) != processExecutable(getpid()) &&
                 readFile(cmdline).value_or("").find(seconds) != std::string::npos;
        },
        5000));
    return pid;
  }

  // May include processes the test did not start, so callers that mean one process compare the pid
  // too.
  std::vector<RunningApplication> runningWith(const std::string& identifier) {
    auto all = workspace_.runningApplications();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const auto& a) { return a.identifier != identifier; }),
              all.end());
    return all;
  }

  testing::ScopedEnvironment environment_;
  fs::path root_;
  // One for each test instead of sharedWorkspace(), so that entries and processes remembered in
  // one test do not carry over to the next.
  Workspace workspace_;
  // Children of the test, which teardown must also reap.
  std::vector<pid_t> started_;
  std::vector<pid_t> launched_;
};

TEST_F(WorkspaceTest, ProcessesAreNamedByTheMostSpecificEntry) {
  // Both entries fit the first process: AnySleep asks for no arguments, LongSleep for one, 1001,
  // and the one with more arguments wins. With 1002 only AnySleep fits.
  const pid_t long_sleep = startSleep("1001");
  const pid_t other_sleep = startSleep("1002");
  EXPECT_EQ(workspace_.identifierOfProcess(long_sleep), "org.example.LongSleep");
  EXPECT_EQ(workspace_.identifierOfProcess(other_sleep), "org.example.AnySleep");
  EXPECT_EQ(workspace_.identifierOfProcess(getpid()), "");
  // 1 << 30 is 1073741824, far above the largest process id Linux hands out (4194304), so no
  // process can have it.
  EXPECT_EQ(workspace_.identifierOfProcess(1 << 30), "");
}

TEST_F(WorkspaceTest, EntryOfTheUsersOwnFolderHidesTheSystemOne) {
  const pid_t pid = startSleep("1001");
  // This first lookup also makes the workspace read the folders and remember the process, so the
  // lookup after the change shows that the remembered answer is dropped.
  ASSERT_EQ(workspace_.identifierOfProcess(pid), "org.example.LongSleep");
  // A user entry of the same name that no longer matches takes the process away from it.
  addEntry("home", "org.example.LongSleep", "/bin/sleep 9999");
  EXPECT_EQ(workspace_.identifierOfProcess(pid), "org.example.AnySleep");
}

TEST_F(WorkspaceTest, LaunchedApplicationShowsAmongTheRunningOnes) {
  const auto launched = workspace_.launchApplication("org.example.LongSleep");
  ASSERT_TRUE(launched.has_value());
  const pid_t pid = *launched;
  launched_.push_back(pid);
  // Compares the pid because another `sleep 1001` on the machine would be listed under the same
  // identifier.
  const auto listed = [&] {
    const auto running = runningWith("org.example.LongSleep");
    return std::any_of(running.begin(), running.end(), [&](const auto& a) { return a.pid == pid; });
  };
  ASSERT_TRUE(runMainLoopUntil(listed, 5000));
  kill(pid, SIGTERM);
  EXPECT_TRUE(runMainLoopUntil([&] { return !listed(); }, 5000));
}

TEST_F(WorkspaceTest, LaunchFailuresAreLogged) {
  LogCapture log;
  // Three different failures: an identifier without an entry, an entry whose program does not
  // exist, and a relative path.
  EXPECT_FALSE(workspace_.launchApplication("org.example.Unknown"));
  EXPECT_TRUE(log.contains("[workspace] no application org.example.Unknown"));
  EXPECT_FALSE(workspace_.launchApplication("org.example.Missing"));
  EXPECT_TRUE(log.contains("[workspace] cannot launch org.example.Missing"));
  EXPECT_FALSE(workspace_.launchApplicationAtPath("./Clipster", {}));
  EXPECT_TRUE(log.contains("[workspace] cannot launch ./Clipster: the path is not absolute"));
}

// A program started through a launcher script of its own name, as distributions start browsers:
// the script execs the real program (here a copy of sleep) with arguments of its own first.
TEST_F(WorkspaceTest, ProgramStartedThroughItsLauncherScriptRunsTheEntry) {
  fs::create_directories(root_ / "bin");
  fs::create_directories(root_ / "lib");
  fs::copy_file("/bin/sleep", root_ / "lib/napper");
  const fs::path launcher = root_ / "bin/napper";
  // The script's exec keeps the process id, so the launched pid becomes that of lib/napper. Its
  // arguments are then 1016 1014: the entry's 1014 is present but not first, and OtherNapper's
  // 1015 is absent.
  ASSERT_TRUE(writeFileAtomically(
      launcher.string(), "#!/bin/sh\nexec " + (root_ / "lib/napper").string() + " 1016 \"$@\"\n"));
  fs::permissions(launcher, fs::perms::owner_all);
  addEntry("data", "org.example.Napper", launcher.string() + " 1014 %U");
  addEntry("data", "org.example.OtherNapper", launcher.string() + " 1015");
  const auto launched = workspace_.launchApplication("org.example.Napper");
  ASSERT_TRUE(launched.has_value());
  launched_.push_back(*launched);
  const auto napping = [&] {
    const auto running = runningWith("org.example.Napper");
    return std::any_of(running.begin(), running.end(),
                       [&](const auto& a) { return a.pid == *launched; });
  };
  ASSERT_TRUE(runMainLoopUntil(napping, 5000));
  EXPECT_TRUE(runningWith("org.example.OtherNapper").empty())
      << "the entry's own arguments still tell two entries of one launcher apart";
}

TEST_F(WorkspaceTest, LaunchHandsTheAddressesToTheEntrysFieldCode) {
  const fs::path recorder = root_ / "record";
  const fs::path record = root_ / "recorded";
  ASSERT_TRUE(writeFileAtomically(recorder.string(),
                                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + record.string() + "\n"));
  fs::permissions(recorder, fs::perms::owner_all);
  // %U stands between two fixed arguments to show that the addresses are put in its place, in
  // order, rather than appended at the end.
  addEntry("data", "org.example.Recorder", recorder.string() + " --new-window %U --last");
  const auto launched = workspace_.launchApplication(
      "org.example.Recorder", {"https://one.example/", "https://two.example/a b"});
  ASSERT_TRUE(launched.has_value());
  launched_.push_back(*launched);
  ASSERT_TRUE(runMainLoopUntil([&] { return fs::exists(record); }, 5000));
  // The shell creates the file when it opens the redirection, before printf writes to it, so
  // existence alone does not mean the content is there. The condition never holds, so the loop
  // simply runs for the whole time given.
  runMainLoopUntil([] { return false; }, 100);
  EXPECT_EQ(readFile(record.string()).value_or(""),
            "--new-window\nhttps://one.example/\nhttps://two.example/a b\n--last\n");
  EXPECT_EQ(workspace_.identifierOfApplicationNamed("org.example.Recorder"),
            "org.example.Recorder");
  EXPECT_EQ(workspace_.identifierOfApplicationNamed("nobody"), "");
}

TEST_F(WorkspaceTest, WindowsAreMatchedToApplicationsAsDesktopsDo) {
  ASSERT_TRUE(
      writeFileAtomically((root_ / "data/applications/org.example.Browser.desktop").string(),
                          "[Desktop Entry]\nType=Application\nName=Browser\nExec=/bin/true "
                          "%U\nStartupWMClass=browser-window\n"));
  // The identifier and the program's file name differ, so that the table can match each of them
  // separately.
  addEntry("data", "bluefish", "/usr/bin/bluefish-editor");
  const pid_t long_sleep = startSleep("1001");
  struct Case {
    int64_t pid;
    const char* instance;
    const char* class_name;
    const char* identifier;
  };
  // Rows follow the order of precedence. In the first, the process alone would give LongSleep, yet
  // the StartupWMClass match decides; in the second only the class name carries it. Pid 0 and 1 <<
  // 30 leave no process to go by.
  const Case cases[] = {
      // The entry's StartupWMClass, whoever owns the window.
      {long_sleep, "browser-window", "Browser-window", "org.example.Browser"},
      {0, "other", "browser-window", "org.example.Browser"},
      // Else the application of the window's process.
      {long_sleep, "other", "Other", "org.example.LongSleep"},
      // Else an entry named like the window's class or its program, in any case.
      {0, "bluefish", "Bluefish", "bluefish"},
      {0, "x", "Bluefish-Editor", "bluefish"},
      {0, "", "", ""},
      {1 << 30, "unknown", "Unknown", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(workspace_.identifierOfWindow(c.pid, c.instance, c.class_name), c.identifier)
        << c.instance << "/" << c.class_name;
  }
}

// A `sleep` the tests did not start matches their entries as well: it must outlive them.
TEST(WorkspaceTestHygiene, TheTestsEndOnlyTheProcessesTheyStarted) {
  const pid_t bystander = test_support::startTestProgram("sleep", {"1001"});
  const std::string cmdline = "/proc/" + std::to_string(bystander) + "/cmdline";
  // The bystander must already show the argument 1001, and so fit LongSleep, before the other
  // tests run; otherwise its survival would prove nothing.
  ASSERT_TRUE(runMainLoopUntil(
      [&] { return readFile(cmdline).value_or("").find("1001") != std::string::npos; }, 5000));

  const pid_t tests = test_support::forkTestChild();
  if (tests == 0) {
    // Keeps the nested run's test report out of this run's output.
    freopen("/dev/null", "w", stdout);
    // The filter needs a dot right after WorkspaceTest, so it leaves out WorkspaceTestHygiene and
    // the nested run does not start itself again.
    execl("/proc/self/exe", "platform_tests", "--gtest_filter=WorkspaceTest.*", nullptr);
    // Reached only when execl fails. _exit ends the forked copy at once, without exit handlers and
    // without going on to the parent's checks; 127 then fails the status check there.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(tests, &status, 0), tests);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // With WNOHANG, waitpid gives 0 while the child still runs, and its pid once it has ended.
  EXPECT_EQ(waitpid(bystander, &status, WNOHANG), 0) << "the bystander was ended";
  kill(bystander, SIGKILL);
  waitpid(bystander, nullptr, 0);
}

}  // namespace
}  // namespace platform
