#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ipc/local_message_port.h"
#include "platform/ipc/message_port_channel.h"
#include "platform/ui/one_shot_timer.h"

namespace trellis {

// The connection to the maker's message-box application "MsgBox": started when it is not
// running, told every unread count, and relaying its requests (show the chat window, its window
// was closed) to the host. The library listens on its own port for the application's messages
// and sends to the application's port; see platform::MessagePortChannel. Main thread.
class MsgBoxBridge {
 public:
  // What the bridge needs of the chat controller that holds it.
  struct Host {
    std::function<void(int32_t command, const std::string& data)> DoCallBack;
    std::function<int32_t()> unread_count;
  };

  explicit MsgBoxBridge(Host host);
  ~MsgBoxBridge();
  MsgBoxBridge(const MsgBoxBridge&) = delete;
  MsgBoxBridge& operator=(const MsgBoxBridge&) = delete;

  // Connects one second later, launching the application first when it is not running.
  void LoadDockItem();
  // Tells the application that the browser's side ends, and stops listening.
  void removeDockItem();
  // The same at the end of the process: counts still queued are dropped, and the message is
  // waited for.
  void removeDockItemAtExit();
  void sendDockUnreadMsg(int32_t count);

 private:
  enum class DockClientLoad { kRunning, kLaunched, kFailed };

  void AsyncLoadDockClientWithIdentifier();
  DockClientLoad LoadDockClientWithIdentifier(const std::string& identifier);
  bool IsAppRunningWithIdentifier(const std::string& identifier);
  void addCommunicationWithDock();
  void addCommunicationWithDockDelay();
  // After a launch: sends the count once the application listens, or gives up after a while.
  void waitUntilDockClientListens(int polls_left);
  void removeCommunicationWithDock();
  void SendMsgToClient(const nlohmann::ordered_json& object);
  std::optional<std::string> CallbackMsgFromClient(int32_t message_id, const std::string& data);
  void activeMsgBoxMainThread();
  void closeMsgBoxWindowMainThread();
  void msgBoxExitMainThread();
  void getMsgBoxActiveStatusMainThread();

  Host host_;
  std::unique_ptr<platform::LocalMessagePort> localPort_;
  std::unique_ptr<ui::OneShotTimer> load_timer_;
  platform::MessagePortChannel channel_;
};

}  // namespace trellis
