#pragma once

#include <QMetaObject>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/json_reader.h"

namespace platform {
class SessionBusNameWatcher;
}
namespace ui {
class DelayedTasks;
class OneShotTimer;
}  // namespace ui

namespace trellis {

// The browser's side of the gesture agent: starts the agent when the host sends gesture
// settings, passes them on, and keeps the agent alive with the last settings. The agent is
// running while it owns its identifier as a name on the session bus; it is started from the
// helper folder (the folder of this library unless a setting names another) with the
// browser's process id, and told the settings through the distributed notification centre.
// Created on any thread; the launch, the timers and the sending run on the main thread.
class MouseGestureController {
 public:
  static constexpr char kAgentIdentifier[] = "org.zelk.com.Strokely";
  static constexpr char kAgentLocation[] = "Strokely";
  static constexpr char kNotificationName[] = "Strokely.zelk.notification.identifier";
  static constexpr double kKeepAliveSeconds = 6.0;
  static constexpr double kSendDelaySeconds = 0.5;

  static MouseGestureController& getInstance();
  // The library uses getInstance; tests make controllers of their own. Any thread; the set-up
  // runs on the main thread.
  MouseGestureController();
  ~MouseGestureController();
  MouseGestureController(const MouseGestureController&) = delete;
  MouseGestureController& operator=(const MouseGestureController&) = delete;

  // The host's settings (a JSON object), from any thread.
  void updateConfig(const std::string& config);

  // Exact test: the agent itself runs, not a program whose identifier merely begins with its.
  bool IsAppRunningWithIdentifier(const std::string& identifier) const;
  // The agent's program as it is started.
  static std::string agentPath();

 private:
  void initParam();
  void appWillTerminate();
  void RelanuchStrokely();
  void armKeepAlive();
  void AsyncLoadMouseGestureApp(const std::string& config);
  void LoadMouseGestureApp(const std::string& config);
  bool LoadAppWithIdentifier(const std::string& identifier);
  void AsyncSendMessageToMouseGestureAppCommunicate(const std::string& config);
  // The settings as a JSON object, or none (logged) when absent, malformed or not an object.
  std::optional<platform::Json> parseData(const std::string& config) const;
  void sendMsgToClient(const platform::Json& dictionary);
  std::optional<std::string> config() const;

  // Tasks posted to the main thread find out through it whether the controller still exists.
  std::shared_ptr<bool> alive_;
  std::unique_ptr<ui::OneShotTimer> timer_;
  // Settings waiting for their delayed send.
  std::unique_ptr<ui::DelayedTasks> pending_sends_;
  std::unique_ptr<platform::SessionBusNameWatcher> agent_watcher_;
  QMetaObject::Connection termination_;
  bool terminating_ = false;
  mutable std::mutex config_mutex_;
  std::optional<std::string> config_;
};

}  // namespace trellis
