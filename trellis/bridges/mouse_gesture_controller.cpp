/*
 * Keeps a separate gesture program supplied with the latest settings. updateConfig() stores the
 * text under a mutex and posts a main-thread task that starts the agent if its name has no owner
 * and sends the parsed settings as a notification half a second later. Two other paths return to
 * the stored text: a bus-name watcher sends it when the agent appears, and a repeating timer
 * redoes the whole update when no matching name is found. initParam() has to run before any send,
 * because it creates pending_sends_.
 */
#include "trellis/bridges/mouse_gesture_controller.h"

#include <unistd.h>

#include <filesystem>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/settings.h"
#include "platform/desktop/workspace.h"
#include "platform/ipc/distributed_notification_center.h"
#include "platform/ipc/session_bus_names.h"
#include "platform/ui/application.h"
#include "platform/ui/delayed_tasks.h"
#include "platform/ui/one_shot_timer.h"
#include "platform/ui/termination_notifier.h"
#include "trellis/bridges/helper_running.h"

namespace trellis {

MouseGestureController& MouseGestureController::getInstance() {
  // Lives as long as the library: the host may send settings at any time.
  static auto* instance = new MouseGestureController;
  return *instance;
}

MouseGestureController::MouseGestureController() : alive_(std::make_shared<bool>(true)) {
  // Posted from the constructor, so it is queued ahead of any launch task that updateConfig()
  // posts for this object. The weak pointer turns the task into a no-op if the controller is
  // destroyed before it runs.
  ui::postUiTask([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) {
      initParam();
    }
  });
}

MouseGestureController::~MouseGestureController() {
  QObject::disconnect(termination_);
}

// A non-empty mainBundlePath setting wins; otherwise the address of this very function identifies
// the loaded library whose folder is used. With the setting at /opt/zelk the result is
// /opt/zelk/Strokely.
std::string MouseGestureController::agentPath() {
  std::string folder = platform::Settings::instance().text("mainBundlePath");
  if (folder.empty()) {
    folder = platform::directoryOfLoadedObject(reinterpret_cast<const void*>(&agentPath));
  }
  return (std::filesystem::path(folder) / kAgentLocation).string();
}

void MouseGestureController::initParam() {
  pending_sends_ = std::make_unique<ui::DelayedTasks>();
  if (!timer_) {
    timer_ = ui::OneShotTimer::create();
    armKeepAlive();
  }
  termination_ = QObject::connect(&ui::TerminationNotifier::instance(),
                                  &ui::TerminationNotifier::applicationWillTerminate,
                                  [this] { appWillTerminate(); });
  // An agent that was still starting when the settings went out missed them: it claims its
  // name once it listens, and gets the last settings then.
  agent_watcher_ = std::make_unique<platform::SessionBusNameWatcher>(
      kAgentIdentifier,
      [this] {
        // Nothing is stored until the host first calls updateConfig(), so an agent that appears
        // before that is sent nothing.
        if (auto config = this->config()) {
          AsyncSendMessageToMouseGestureAppCommunicate(*config);
        }
      },
      nullptr);
}

// The timer fires once per start, so each tick arms the next: checks come about 6, 12 and 18
// seconds after the first start. Once terminating_ is set, a tick no longer arms another.
void MouseGestureController::armKeepAlive() {
  timer_->start(kKeepAliveSeconds, [this] {
    RelanuchStrokely();
    if (!terminating_) {
      armKeepAlive();
    }
  });
}

void MouseGestureController::appWillTerminate() {
  terminating_ = true;
  if (timer_) {
    timer_->stop();
  }
}

void MouseGestureController::updateConfig(const std::string& config) {
  {
    std::lock_guard lock(config_mutex_);
    config_ = config;
  }
  AsyncLoadMouseGestureApp(config);
}

std::optional<std::string> MouseGestureController::config() const {
  std::lock_guard lock(config_mutex_);
  return config_;
}

void MouseGestureController::AsyncLoadMouseGestureApp(const std::string& config) {
  platform::logLine("[MouseGestureController]asyn load mouse gesture app");
  ui::postUiTask([this, config, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) {
      LoadMouseGestureApp(config);
    }
  });
  platform::logLine("[MouseGestureController]asyn load mouse gesture app end");
}

void MouseGestureController::LoadMouseGestureApp(const std::string& config) {
  // True for an agent that was already running as well as for one just launched, so both get the
  // settings by the same delayed send. After a failed launch nothing is sent, and the keep-alive
  // check tries again later with the stored text.
  if (LoadAppWithIdentifier(kAgentIdentifier)) {
    AsyncSendMessageToMouseGestureAppCommunicate(config);
  }
}

bool MouseGestureController::LoadAppWithIdentifier(const std::string& identifier) {
  if (IsAppRunningWithIdentifier(identifier)) {
    return true;
  }
  platform::logLine("[MouseGestureController]launch mouse gesture app");
  const std::string path = agentPath();
  platform::logf("New Path: %s", path.c_str());
  // The agent waits on the browser's process to end with it; this library runs inside it.
  const bool launched = platform::Workspace::sharedWorkspace().launchApplicationAtPath(
      path, {"--browser-pid", std::to_string(getpid())});
  platform::logLine(launched ? "[MouseGestureController]launch mouse gesture app succuss !"
                             : "[MouseGestureController]launch mouse gesture app failed !");
  return launched;
}

bool MouseGestureController::IsAppRunningWithIdentifier(const std::string& identifier) const {
  return isHelperRunning("MouseGestureController", identifier);
}

void MouseGestureController::AsyncSendMessageToMouseGestureAppCommunicate(
    const std::string& config) {
  std::optional<platform::Json> dictionary = parseData(config);
  if (!dictionary) {
    return;
  }
  pending_sends_->add(kSendDelaySeconds,
                      [this, dictionary = std::move(*dictionary)] { sendMsgToClient(dictionary); });
}

std::optional<platform::Json> MouseGestureController::parseData(const std::string& config) const {
  if (config.empty()) {
    platform::logLine("!!![MouseGestureController]parse data is nil");
    return std::nullopt;
  }
  std::optional<platform::Json> parsed = platform::parseJson(config);
  // Valid JSON is not enough: [1,2] parses but is refused here because it is not an object.
  if (!parsed || !parsed->is_object()) {
    platform::logf("!!![MouseGestureController]parse data failed!, data is %s", config.c_str());
    return std::nullopt;
  }
  return parsed;
}

void MouseGestureController::sendMsgToClient(const platform::Json& dictionary) {
  const std::string text = dictionary.dump();
  platform::logf("[MouseGestureController]sendMsgToClient dic = %s", text.c_str());
  platform::DistributedNotificationCenter::defaultCenter().postNotification(kNotificationName,
                                                                            text);
}

void MouseGestureController::RelanuchStrokely() {
  // Any program whose name begins with the agent's counts here, unlike the launch check.
  if (!platform::SessionBusNames::namesWithPrefix(kAgentIdentifier).empty()) {
    return;
  }
  // Without stored settings there is nothing to pass on, so the timer does not launch the agent
  // before the host's first updateConfig().
  if (auto config = this->config()) {
    updateConfig(*config);
  }
}

}  // namespace trellis
