/*
 * Runs a real AppDelegate against a fake platform, so that the tap, the front application and the
 * filter are set and read by the tests, while the workspace, the session bus and the child
 * processes are real. Settings go in either straight through setGestureConfig or as posted
 * notifications, and the effect is read back from the delegate, the fake or the captured log.
 * Ending the application only raises a counter. Whatever depends on time or on another process
 * needs the main loop to run, so those tests drive it with runMainLoopUntil.
 */
#include "gesture_agent/agent/app_delegate.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "gesture_agent/agent/test_support/fake_gesture_platform.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "platform/desktop/workspace.h"
#include "platform/ipc/distributed_notification_center.h"
#include "tests/support/test_child.h"

namespace gesture {
namespace {

// Settings posted under this name have to reach the delegate's observer, so it must equal the name
// that addNotification listens to.
constexpr char kNotification[] = "Strokely.zelk.notification.identifier";

// Members are destroyed in reverse order, so the delegate goes before the rules and the workspace
// it refers to. Keep delegate_ declared after them, and rules_ after the services and scripts it
// is built from.
class AppDelegateTest : public testing::Test {
 protected:
  AppDelegateTest() : rules_(services_, scripts_) {
    auto platform = std::make_unique<FakeGesturePlatform>();
    // The pointer is taken before the move: the delegate owns the fake from then on, and platform_
    // is valid only as long as delegate_ lives.
    platform_ = platform.get();
    delegate_ = std::make_unique<AppDelegate>(
        std::move(platform), workspace_, [this] { ++terminations_; },
        [this]() -> RuleList& { return rules_; });
  }

  // Goes past receiveSettings and its check of the payload. The parse result is dereferenced
  // unchecked, so `json` must be valid JSON.
  void configure(const char* json) { delegate_->setGestureConfig(*platform::parseJson(json)); }

  RecordingActionServices services_;
  AppleScriptsList scripts_;
  RuleList rules_;
  platform::Workspace workspace_;
  FakeGesturePlatform* platform_ = nullptr;
  std::unique_ptr<AppDelegate> delegate_;
  int terminations_ = 0;
};

TEST_F(AppDelegateTest, StartsWithTheBrowsersDefaults) {
  EXPECT_EQ(AppDelegate::appDelegate(), delegate_.get());
  EXPECT_EQ(delegate_->bundleName(), "org.vazivuveroz.VaziVuveroz");
  EXPECT_EQ(delegate_->applicationName(), "VaziVuveroz");
  EXPECT_TRUE(delegate_->enabled());
  EXPECT_TRUE(delegate_->noteEnabled());
  EXPECT_TRUE(delegate_->pathEnabled());
}

TEST_F(AppDelegateTest, SettingsOfTheRightKindReplaceTheCurrentOnes) {
  // Strings, null, arrays and objects leave a switch or name as it was. A number counts as a
  // switch: 0 and 0.0 turn it off, 2 and -0.5 turn it on. The fourth row starts from all three
  // off, so its values must really be applied. Unknown keys such as "extra" do no harm.
  struct Case {
    const char* config;
    const char* bundle;
    const char* app;
    bool enabled;
    bool note;
    bool path;
  };
  // Applied one after the other: each row shows the state after its payload.
  const Case cases[] = {
      {"{}", "org.vazivuveroz.VaziVuveroz", "VaziVuveroz", true, true, true},
      {R"({"gesture_enabled":"false","note_enabled":null,"path_enabled":[0]})",
       "org.vazivuveroz.VaziVuveroz", "VaziVuveroz", true, true, true},
      {R"({"gesture_enabled":false,"note_enabled":0,"path_enabled":0.0})",
       "org.vazivuveroz.VaziVuveroz", "VaziVuveroz", false, false, false},
      {R"({"gesture_enabled":2,"note_enabled":true,"path_enabled":-0.5})",
       "org.vazivuveroz.VaziVuveroz", "VaziVuveroz", true, true, true},
      {R"({"bundle_name":7,"app_name":{"name":"x"}})", "org.vazivuveroz.VaziVuveroz", "VaziVuveroz",
       true, true, true},
      {R"({"bundle_name":"org.example.*","app_name":"新浏览器","rules":[1],"extra":true})",
       "org.example.*", "新浏览器", true, true, true},
  };
  // Counting starts from the present value, so calls made during construction do not matter.
  int changes = platform_->filter_changes;
  for (const Case& c : cases) {
    configure(c.config);
    EXPECT_EQ(delegate_->bundleName(), c.bundle) << c.config;
    EXPECT_EQ(delegate_->applicationName(), c.app) << c.config;
    EXPECT_EQ(delegate_->enabled(), c.enabled) << c.config;
    EXPECT_EQ(delegate_->noteEnabled(), c.note) << c.config;
    EXPECT_EQ(delegate_->pathEnabled(), c.path) << c.config;
    // Exactly one call per payload is expected, even for "{}", which changes nothing.
    EXPECT_EQ(platform_->filter_changes, ++changes) << "the tap is told of " << c.config;
  }
}

TEST_F(AppDelegateTest, FrontTestMatchesTheBundlePatternsWithoutRegardToCase) {
  struct Case {
    const char* patterns;
    const char* front;
    bool browser;
  };
  // "|" separates patterns and a leading "!" excludes: "org.vazivuveroz.*|!*.beta" takes the whole
  // family except identifiers ending in ".beta". Without a wildcard the whole identifier must
  // match, so "org.vazivuveroz.VaziVuveroz" does not cover the beta.
  const Case cases[] = {
      {"org.vazivuveroz.VaziVuveroz", "org.vazivuveroz.VaziVuveroz", true},
      {"org.vazivuveroz.VaziVuveroz", "ORG.VAZIVUVEROZ.VAZIVUVEROZ", true},
      {"org.vazivuveroz.VaziVuveroz", "org.vazivuveroz.VaziVuveroz.beta", false},
      {"ORG.VAZIVUVEROZ.*", "org.vazivuveroz.VaziVuveroz.beta", true},
      {"org.vazivuveroz.*|!*.beta", "org.vazivuveroz.VaziVuveroz.beta", false},
      {"org.vazivuveroz.*", "", false},
  };
  for (const Case& c : cases) {
    // The pattern is pasted into the JSON text unescaped, so a row must not contain quotes or
    // backslashes.
    configure((R"({"bundle_name":")" + std::string(c.patterns) + R"("})").c_str());
    platform_->front_identifier = c.front;
    // A new capture for each row, so that a line logged for an earlier row cannot satisfy the
    // check.
    platform::LogCapture log;
    EXPECT_EQ(delegate_->IsFrontApp(), c.browser) << c.patterns << " / " << c.front;
    EXPECT_TRUE(log.contains(std::string("frontBundleName is ") + c.front));
  }
}

TEST_F(AppDelegateTest, TapIsInstalledTwoSecondsAfterLaunchAndOnlyOnce) {
  platform::LogCapture log;
  delegate_->applicationDidFinishLaunching();
  // A condition that is never true keeps the loop running for the full 1500 ms, which gives a
  // timer that is too short the chance to show itself.
  platform::runMainLoopUntil([] { return false; }, 1500);
  EXPECT_EQ(platform_->install_calls, 0) << "installed before the two seconds";
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return platform_->install_calls == 1; }, 5000));
  EXPECT_TRUE(log.contains("[Strokely]add right mouse event success！"));

  // A second request while the tap is in: even well after its two seconds, nothing more.
  delegate_->AddRightMouseEventDelay();
  // 3500 ms is well over the two seconds' delay, so a second timer, if one had been started, would
  // have fired by now.
  platform::runMainLoopUntil([] { return false; }, 3500);
  EXPECT_EQ(platform_->install_calls, 1);

  // The tap wants the browser's events only, and only while gestures are on.
  EXPECT_TRUE(platform_->filterAccepts("org.vazivuveroz.VaziVuveroz"));
  EXPECT_FALSE(platform_->filterAccepts("org.example.Editor"));
  configure(R"({"gesture_enabled":false})");
  // The filter was handed over once, at installation, yet its answer follows the new setting: it
  // must read the delegate's current state, not a copy.
  EXPECT_FALSE(platform_->filterAccepts("org.vazivuveroz.VaziVuveroz"));
}

TEST_F(AppDelegateTest, DesktopWithoutATapLeavesTheAgentIdle) {
  platform_->tap_available = false;
  platform::LogCapture log;
  delegate_->initParam();
  // Called directly, without the two seconds' wait. The refusal by the platform must be logged and
  // must not end in the success message.
  delegate_->AddRightMouseEvent();
  EXPECT_TRUE(log.contains("[Strokely]mouse gestures are unavailable on this desktop"));
  EXPECT_FALSE(log.contains("add right mouse event success"));
  EXPECT_FALSE(platform_->tapInstalled());
}

TEST_F(AppDelegateTest, SettingsPostedOnTheSessionBusReachTheAgent) {
  auto& center = platform::DistributedNotificationCenter::defaultCenter();
  platform::LogCapture log;
  delegate_->addNotification();

  // One payload that is not JSON and one that is JSON but an array: both must be refused. The
  // valid one comes last, so its effect shows that the first two have been handled, which the
  // count of 2 below relies on.
  ASSERT_TRUE(center.postNotification(kNotification, "not json"));
  ASSERT_TRUE(center.postNotification(kNotification, "[1,2]"));
  ASSERT_TRUE(center.postNotification(kNotification, R"({"gesture_enabled":0,"app_name":"新"})"));
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !delegate_->enabled(); }, 5000));
  EXPECT_EQ(delegate_->applicationName(), "新");
  EXPECT_TRUE(log.contains(
      R"([Strokely]notificaiton callback config is {"gesture_enabled":0,"app_name":"新"})"));
  EXPECT_EQ(log.count("[Strokely]settings notification is not a JSON object; ignored"), 2u);

  // Once the agent stops observing, later settings are not applied.
  delegate_->applicationWillTerminate();
  // That something does not happen cannot be waited for. So the test adds its own observer and
  // posts again: once that second post arrives, the first has had its turn, and gestures must
  // still be off from the earlier payload.
  ASSERT_TRUE(center.postNotification(kNotification, R"({"gesture_enabled":1})"));
  std::vector<std::string> seen;
  const int token =
      center.addObserver(kNotification, [&](const std::string& p) { seen.push_back(p); });
  ASSERT_TRUE(center.postNotification(kNotification, R"({"gesture_enabled":1})"));
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !seen.empty(); }, 5000));
  // The callback writes to the local `seen`, so it has to be removed before the test returns.
  center.removeObserver(token);
  EXPECT_FALSE(delegate_->enabled());
}

TEST_F(AppDelegateTest, OnlyTheEndOfTheBrowserItselfEndsTheAgent) {
  platform::LogCapture log;
  delegate_->BrowserTerminated("org.example.Editor");
  EXPECT_TRUE(log.contains(
      "BrowserTerminated: org.example.Editor, bundle name is org.vazivuveroz.VaziVuveroz"));
  EXPECT_EQ(terminations_, 0);

  // A pattern makes the browser out for the front test, but the end is compared exactly.
  configure(R"({"bundle_name":"org.vazivuveroz.*"})");
  // The identifier fits "org.vazivuveroz.*", but this comparison takes the pattern as plain text,
  // so the two differ and the agent stays.
  delegate_->BrowserTerminated("org.vazivuveroz.VaziVuveroz");
  EXPECT_EQ(terminations_, 0);

  configure(R"({"bundle_name":"org.vazivuveroz.VaziVuveroz"})");
  delegate_->BrowserTerminated("org.vazivuveroz.VaziVuveroz");
  EXPECT_EQ(terminations_, 1);
}

TEST_F(AppDelegateTest, EndOfTheBrowsersProcessEndsTheAgent) {
  namespace fs = std::filesystem;
  // The process number in the name keeps test runs at the same time out of each other's directory.
  const fs::path root =
      fs::path(platform::temporaryDirectory()) / ("agent_test_" + std::to_string(getpid()));
  fs::create_directories(root / "applications");
  platform::testing::ScopedEnvironment environment;
  // Both variables point below the test's own directory, so the applications installed on the
  // machine play no part in naming the process.
  environment.set("XDG_DATA_HOME", (root / "home").string());
  environment.set("XDG_DATA_DIRS", root.string());
  // The Exec line repeats the command of the child started below, which lets the workspace name
  // that process org.example.TestBrowser.
  ASSERT_TRUE(platform::writeFileAtomically(
      (root / "applications/org.example.TestBrowser.desktop").string(),
      "[Desktop Entry]\nType=Application\nExec=sleep 1006\n"));
  const pid_t browser = test_support::startTestProgram("sleep", {"1006"});
  // The child needs a moment before it can be recognised. Launching the delegate earlier could
  // leave it without a running browser to watch.
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return workspace_.identifierOfProcess(browser) == "org.example.TestBrowser"; }, 5000));
  configure(R"({"bundle_name":"org.example.TestBrowser"})");
  delegate_->applicationDidFinishLaunching();

  // No process number was set, so the browser is watched by its identifier. While it runs, the
  // agent must not end.
  platform::runMainLoopUntil([] { return false; }, 1500);
  EXPECT_EQ(terminations_, 0);
  kill(browser, SIGKILL);
  // A killed child stays a zombie under its number until its parent waits for it, so it is reaped
  // before the end is looked for.
  waitpid(browser, nullptr, 0);
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return terminations_ == 1; }, 5000));
  fs::remove_all(root);
}

}  // namespace
}  // namespace gesture

namespace gesture {
namespace {

TEST_F(AppDelegateTest, TheBrowsersProcessIsTheBrowserWhateverItsIdentifier) {
  // The test's parent started before the test, as a browser starts before its agent.
  const int browser = static_cast<int>(getppid());
  delegate_->setBrowserProcess(browser);
  delegate_->applicationDidFinishLaunching();
  delegate_->AddRightMouseEvent();  // the tap at once, not two seconds later
  struct Case {
    int64_t pid;
    const char* identifier;
    bool browser;
  };
  // With a known process the number decides: the browser's own passes even with an empty or
  // foreign identifier, and browser + 1 fails. The last row has pid 0, a window that does not say,
  // and is decided by the pattern.
  const Case cases[] = {
      {browser, "", true},
      {browser, "org.example.Editor", true},
      {browser + 1, "org.example.Editor", false},
      {0, "org.vazivuveroz.VaziVuveroz", true},
  };
  for (const Case& c : cases) {
    platform_->front_pid = c.pid;
    platform_->front_identifier = c.identifier;
    EXPECT_EQ(delegate_->IsFrontApp(), c.browser) << c.pid << " " << c.identifier;
    // The tap's filter must agree with IsFrontApp, or the grab would be held for other
    // applications than those the gestures accept.
    EXPECT_EQ(platform_->filterAccepts(c.identifier, c.pid), c.browser);
  }
  platform::runMainLoopUntil([] { return false; }, 300);
  EXPECT_EQ(terminations_, 0) << "the browser still runs";
}

TEST_F(AppDelegateTest, AProcessYoungerThanTheAgentIsNotTheBrowser) {
  // The browser starts the agent: a younger process under its number means the browser ended.
  const pid_t younger = test_support::startTestProgram("sleep", {"1010"});
  platform::LogCapture log;
  delegate_->setBrowserProcess(younger);
  delegate_->applicationDidFinishLaunching();
  platform_->front_pid = younger;
  platform_->front_identifier = "";
  // The front pid is the very number that was set, yet it must not count, and the empty identifier
  // leaves the pattern nothing to match.
  EXPECT_FALSE(delegate_->IsFrontApp());
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return terminations_ == 1; }, 2000));
  EXPECT_TRUE(log.contains("[Strokely]process " + std::to_string(younger) +
                           " started after the agent; it is not the browser"));
  // The agent's end does not touch the process it refused, so the test stops and reaps it itself.
  kill(younger, SIGKILL);
  waitpid(younger, nullptr, 0);
}

}  // namespace
}  // namespace gesture
