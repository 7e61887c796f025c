#include "trellis/bridges/mouse_gesture_controller.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/distributed_notification_center.h"
#include "platform/ipc/session_bus_names.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  return platform::readFile(path.string()).value_or(std::string());
}

// The real agent behind a wrapper in the helper folder the test settings name: the wrapper
// records the agent's pid and output, and can hold the start back to play a slow launch. The
// agent runs without a display, so it takes no grab of the test's X server.
class MouseGestureControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(MouseGestureController::agentPath()).parent_path();
    fs::create_directories(folder_);
    fs::remove(folder_ / "agent.log");
    fs::remove(folder_ / "agent.delay");
    writeWrapper();
    center_token_ = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        MouseGestureController::kNotificationName,
        [this](const std::string& payload) { posted_.push_back(payload); });
    ASSERT_NE(center_token_, 0) << "no session bus";
  }

  void TearDown() override {
    controller_.reset();  // no keep-alive may start another agent after the test
    platform::DistributedNotificationCenter::defaultCenter().removeObserver(center_token_);
    stopAgent();
  }

  void writeWrapper() {
    const fs::path wrapper = MouseGestureController::agentPath();
    const char* build = std::getenv("TRELLIS_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    std::ofstream out(wrapper);
    out << "#!/bin/sh\n"
        << "dir='" << folder_.string() << "'\n"
        << "echo $$ > \"$dir/agent.pid\"\n"
        << "[ -f \"$dir/agent.delay\" ] && sleep \"$(cat \"$dir/agent.delay\")\"\n"
        << "TRELLIS_LOG=stderr exec env -u DISPLAY -u WAYLAND_DISPLAY '" << build
        << "/Strokely' \"$@\" 2>>\"$dir/agent.log\"\n";
    out.close();
    fs::permissions(wrapper, fs::perms::owner_all);
  }

  // Ends the agent this test started, by its recorded pid.
  void stopAgent() {
    const std::string pid_text = readAll(folder_ / "agent.pid");
    fs::remove(folder_ / "agent.pid");
    const int pid = std::atoi(pid_text.c_str());
    if (pid > 0 && kill(pid, SIGTERM) == 0) {
      platform::runMainLoopUntil(
          [] {
            return !platform::SessionBusNames::hasOwner(MouseGestureController::kAgentIdentifier);
          },
          5000);
    }
  }

  bool agentReceived(const std::string& config, int timeout_ms = 8000) {
    const std::string line = "[Strokely]notificaiton callback config is " + config;
    return platform::runMainLoopUntil(
        [&] { return readAll(folder_ / "agent.log").find(line) != std::string::npos; }, timeout_ms);
  }

  MouseGestureController& controller() {
    if (!controller_) {
      controller_ = std::make_unique<MouseGestureController>();
    }
    return *controller_;
  }

  fs::path folder_;
  std::unique_ptr<MouseGestureController> controller_;
  std::vector<std::string> posted_;
  int center_token_ = 0;
  platform::LogCapture log_;
};

TEST_F(MouseGestureControllerTest, FirstSettingsStartTheAgentWithTheBrowsersPidThenReachIt) {
  controller().updateConfig(R"({"gesture_enabled":true})");
  ASSERT_TRUE(agentReceived(R"({"gesture_enabled":true})"));
  EXPECT_TRUE(log_.contains("[MouseGestureController]launch mouse gesture app succuss !"));
  EXPECT_TRUE(log_.contains("New Path: " + MouseGestureController::agentPath()));
  EXPECT_TRUE(controller().IsAppRunningWithIdentifier(MouseGestureController::kAgentIdentifier));

  // Running: no second agent, the settings go to the one there is.
  log_.clear();
  controller().updateConfig(R"({"note_enabled":false})");
  ASSERT_TRUE(agentReceived(R"({"note_enabled":false})"));
  EXPECT_FALSE(log_.contains("launch mouse gesture app"));
  EXPECT_TRUE(log_.contains("org.zelk.com.Strokely is running, don't run it again"));
}

TEST_F(MouseGestureControllerTest, SettingsReachAnAgentThatWasStillStarting) {
  // The agent listens only 1.5 s after its start request, long after the 0.5 s send.
  std::ofstream(folder_ / "agent.delay") << "1.5";
  controller().updateConfig(R"({"path_enabled":true})");
  EXPECT_TRUE(agentReceived(R"({"path_enabled":true})"));
}

TEST_F(MouseGestureControllerTest, AnEndedAgentIsStartedAgainWithTheLastSettings) {
  controller().updateConfig(R"({"gesture_enabled":false})");
  ASSERT_TRUE(agentReceived(R"({"gesture_enabled":false})"));
  stopAgent();
  fs::remove(folder_ / "agent.log");
  log_.clear();
  // Within one keep-alive period, and a start on top.
  EXPECT_TRUE(
      agentReceived(R"({"gesture_enabled":false})",
                    static_cast<int>(MouseGestureController::kKeepAliveSeconds * 1000) + 4000));
  EXPECT_TRUE(log_.contains("[MouseGestureController]launch mouse gesture app succuss !"));
}

TEST_F(MouseGestureControllerTest, OnlyJsonObjectsArePosted) {
  controller().updateConfig("{}");
  ASSERT_TRUE(agentReceived("{}"));

  struct Case {
    const char* config;
    const char* log_line;
  } cases[] = {
      {"[1,2]", "!!![MouseGestureController]parse data failed!, data is [1,2]"},
      {"true", "!!![MouseGestureController]parse data failed!, data is true"},
      {"42", "!!![MouseGestureController]parse data failed!, data is 42"},
      {"{\"gesture_enabled\":", "!!![MouseGestureController]parse data failed!, data is {"},
      {"", "!!![MouseGestureController]parse data is nil"},
  };
  for (const Case& c : cases) {
    log_.clear();
    controller().updateConfig(c.config);
    EXPECT_TRUE(platform::runMainLoopUntil([&] { return log_.contains(c.log_line); }, 3000))
        << c.config;
  }
  // Whatever was refused, nothing of it went out before a marker sent last.
  controller().updateConfig(R"({"marker":1})");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return !posted_.empty() && posted_.back() == R"({"marker":1})"; }, 3000));
  for (const std::string& payload : posted_) {
    EXPECT_TRUE(payload == "{}" || payload == R"({"marker":1})") << payload;
  }
}

TEST_F(MouseGestureControllerTest, AFailedStartPostsNothing) {
  fs::permissions(MouseGestureController::agentPath(), fs::perms::owner_read);
  controller().updateConfig(R"({"gesture_enabled":true})");
  EXPECT_TRUE(platform::runMainLoopUntil(
      [&] { return log_.contains("[MouseGestureController]launch mouse gesture app failed !"); },
      3000));
  platform::runMainLoopUntil([] { return false; }, 1000);  // past the 0.5 s send
  EXPECT_TRUE(posted_.empty());
}

TEST_F(MouseGestureControllerTest, ANameThatMerelyBeginsWithTheAgentsIsNotTheAgent) {
  // Another program of the session under a longer name: it satisfies the keep-alive test (so
  // no restart is due) but not the running test (so a start is still made).
  const std::string lookalike = std::string(MouseGestureController::kAgentIdentifier) + "Helper";
  ASSERT_TRUE(platform::SessionBusNames::claim(lookalike));
  EXPECT_FALSE(controller().IsAppRunningWithIdentifier(MouseGestureController::kAgentIdentifier));
  EXPECT_EQ(platform::SessionBusNames::namesWithPrefix(MouseGestureController::kAgentIdentifier),
            std::vector<std::string>{lookalike});
  platform::SessionBusNames::release(lookalike);
}

}  // namespace
}  // namespace trellis
