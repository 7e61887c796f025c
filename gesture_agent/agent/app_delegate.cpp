/*
 * Runs the gesture agent from launch to quit: it builds the canvas, recognizer and state machine,
 * installs the mouse tap after a delay, takes in the browser's settings and ends the agent when
 * the browser ends. Mouse events go from the platform's tap to the state machine. Settings arrive
 * as JSON text at a free function, which finds the delegate through a file-wide pointer, and they
 * change the fields that the tap's front-application filter reads. The launch step must come
 * before the tap is installed, because it creates the objects the tap's callback uses.
 */
#include "gesture_agent/agent/app_delegate.h"

#include <unistd.h>

#include "gesture_agent/agent/gesture_platform.h"
#include "gesture_agent/overlay/canvas_window_controller.h"
#include "gesture_agent/recognizer/direction_recognizer.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/rules/wildcard.h"
#include "platform/base/log.h"
#include "platform/desktop/application_termination_monitor.h"
#include "platform/desktop/process_exit_watcher.h"
#include "platform/desktop/process_info.h"
#include "platform/ipc/distributed_notification_center.h"

namespace gesture {
namespace {

// The notification the browser posts its settings under.
constexpr char kConfigNotification[] = "Strokely.zelk.notification.identifier";
constexpr int kInstallDelayMs = 2000;

// Lets code that holds no delegate reach the current one; null once that delegate is destroyed,
// and a later delegate takes the place of an earlier one.
AppDelegate* the_delegate = nullptr;

// Observer of the settings notification.
void Callback(const std::string& user_info) {
  if (AppDelegate* delegate = AppDelegate::appDelegate()) {
    delegate->receiveSettings(user_info);
  }
}

}  // namespace

AppDelegate::AppDelegate(std::unique_ptr<GesturePlatform> platform,
                         platform::Workspace& workspace,
                         std::function<void()> terminate,
                         std::function<RuleList&()> rules)
    : platform_(std::move(platform)),
      workspace_(workspace),
      terminate_(std::move(terminate)),
      rules_(rules ? std::move(rules) : []() -> RuleList& { return RuleList::sharedRulesList(); }) {
  the_delegate = this;
  // The home-page rule opens the page with the browser named at the moment the rules are made.
  RuleList::setApplicationNameSource(
      [] { return the_delegate ? the_delegate->applicationName() : std::string(); });
  // One shot: each start of the timer leads to a single install attempt.
  install_timer_.setSingleShot(true);
  QObject::connect(&install_timer_, &QTimer::timeout, [this] { AddRightMouseEvent(); });
}

AppDelegate::~AppDelegate() {
  removeNotification();
  // An older delegate destroyed after a newer one was made must not clear the newer one's pointer.
  if (the_delegate == this) {
    the_delegate = nullptr;
  }
}

AppDelegate* AppDelegate::appDelegate() {
  return the_delegate;
}

void AppDelegate::applicationDidFinishLaunching() {
  initParam();
  // Lets the delayed install below start its timer again, as only a count of 0 does.
  try_num_ = 0;
  AddRightMouseEventDelay();
  watchBrowserEnd();
  addNotification();
}

void AppDelegate::watchBrowserEnd() {
  // Without a process number the end of the browser can only be recognized by its identifier.
  if (browser_pid_ <= 0) {
    termination_monitor_ = std::make_unique<platform::ApplicationTerminationMonitor>(
        workspace_, [this](const std::string& identifier) { BrowserTerminated(identifier); });
    return;
  }
  // The browser started the agent, so a process younger than the agent under that number is
  // not the browser: the browser has ended and its number was given again.
  const int pid = browser_pid_;
  const uint64_t browser_start = platform::processStartTime(pid);
  const uint64_t own_start = platform::processStartTime(static_cast<int>(getpid()));
  // With the agent started at 900, a process started at 500 stays the browser, while one started
  // at 1200 is rejected. An own start time of 0 gives nothing to compare with, so the number is
  // kept.
  if (browser_start > own_start && own_start != 0) {
    platform::logf("[Strokely]process %d started after the agent; it is not the browser", pid);
    browser_pid_ = 0;  // none of its windows is the browser's; the watcher reports at once
  }
  // The watcher gets the possibly cleared number; the callback keeps the original one for its log
  // line.
  browser_exit_ = std::make_unique<platform::ProcessExitWatcher>(
      browser_pid_, [this, pid] { browserProcessEnded(pid); });
}

void AppDelegate::applicationWillTerminate() {
  removeNotification();
}

void AppDelegate::initParam() {
  windowController_ = std::make_unique<CanvasWindowController>(
      *this, [this]() -> const RuleList& { return rules_(); });
  recognizer_ = std::make_unique<DirectionRecognizer>(
      [this](const std::string& direction) { windowController_->writeDirection(direction); });
  // Built last because it is handed the recognizer and the window controller, which must exist by
  // then.
  state_machine_ = std::make_unique<GestureStateMachine>(*this, *platform_, *recognizer_,
                                                         *windowController_, rules_);
}

void AppDelegate::AddRightMouseEventDelay() {
  const int32_t tries = try_num_;
  try_num_ = tries + 1;
  // The first call sees 0 and starts the timer; later calls only raise the count, so they cannot
  // restart the delay.
  if (tries <= 0) {
    install_timer_.start(kInstallDelayMs);
  }
}

void AppDelegate::AddRightMouseEvent() {
  platform_->setBrowserProcess(browser_pid_);
  // Both callbacks read the delegate's fields when they are called, so new settings apply without
  // installing the tap again.
  const bool installed = platform_->installTap(
      [this](const MouseEvent& event) { return state_machine_->mouseEventCallback(event); },
      [this](const FrontApplication& front) { return enabled_ && isBrowser(front); });
  if (installed) {
    platform::logLine("[Strokely]add right mouse event success！");
  } else {
    // Nothing on this desktop will change that while the agent runs: no second attempt.
    platform::logLine(
        "[Strokely]mouse gestures are unavailable on this desktop; right-button events pass "
        "untouched");
  }
}

// Unlike the tap's filter, this ignores whether gestures are enabled.
bool AppDelegate::IsFrontApp() {
  const FrontApplication front = platform_->frontApplication();
  platform::logf("frontBundleName is %s", front.identifier.c_str());
  return isBrowser(front);
}

std::string AppDelegate::frontBundleName() {
  return platform_->frontApplication().identifier;
}

bool AppDelegate::isBrowser(const FrontApplication& front) const {
  // The check for a positive number keeps a front application reported with pid 0 from matching an
  // unset browser_pid_ of 0.
  return (browser_pid_ > 0 && front.pid == browser_pid_) || isBrowser(front.identifier);
}

bool AppDelegate::isBrowser(const std::string& identifier) const {
  return wildcardString(identifier, bundleName_, /*case_insensitive=*/true);
}

void AppDelegate::addNotification() {
  // A token of 0 means not registered, so a repeated call adds no second observer.
  if (notification_token_ == 0) {
    notification_token_ = platform::DistributedNotificationCenter::defaultCenter().addObserver(
        kConfigNotification, &Callback);
  }
}

void AppDelegate::removeNotification() {
  if (notification_token_ != 0) {
    platform::DistributedNotificationCenter::defaultCenter().removeObserver(notification_token_);
    // The destructor calls this again after applicationWillTerminate; the reset makes that second
    // call do nothing.
    notification_token_ = 0;
  }
}

void AppDelegate::BrowserTerminated(const std::string& identifier) {
  platform::logf("BrowserTerminated: %s, bundle name is %s", identifier.c_str(),
                 bundleName_.c_str());
  // Exact: a pattern in the bundle name never ends the agent.
  if (identifier == bundleName_) {
    closeMouseGestureApp();
  }
}

void AppDelegate::browserProcessEnded(int pid) {
  platform::logf("[Strokely]the browser's process %d has ended", pid);
  closeMouseGestureApp();
}

void AppDelegate::closeMouseGestureApp() {
  terminate_();
}

void AppDelegate::receiveSettings(const std::string& user_info) {
  platform::logf("[Strokely]notificaiton callback config is %s", user_info.c_str());
  const auto config = platform::parseJson(user_info);
  if (!config || !config->is_object()) {
    platform::logLine("[Strokely]settings notification is not a JSON object; ignored");
    return;
  }
  setGestureConfig(*config);
}

// Applies a partial update: {"gesture_enabled": false} turns gestures off and keeps both names and
// the other two switches.
void AppDelegate::setGestureConfig(const platform::Json& config) {
  // Each reader leaves its field alone when the key is missing or of another kind.
  const platform::JsonReader reader(config);
  reader.readString("bundle_name", bundleName_);
  reader.readString("app_name", applicationName_);
  reader.readBool("gesture_enabled", enabled_);
  reader.readBool("note_enabled", noteEnabled_);
  reader.readBool("path_enabled", pathEnabled_);
  // Comes after all the fields are set, since the filter depends on enabled_ and bundleName_; it
  // runs for any JSON object, even one that changes nothing.
  platform_->frontFilterChanged();
}

}  // namespace gesture
