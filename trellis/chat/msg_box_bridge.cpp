/*
 * Keeps a two-way link to the message-box application: a local port for its requests and a channel
 * for what is sent to it. Connecting runs in steps on one timer: a delay, the check whether the
 * application runs, a launch if not, then polls until its port answers, and at last the unread
 * count. Incoming messages are matched by their function name and posted to the main thread, where
 * they close the port, call the host, or both. Both ways of removing the link stop the timer
 * first, so that no later step opens it again.
 */
#include "trellis/chat/msg_box_bridge.h"

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/workspace.h"
#include "platform/ipc/remote_message_port.h"
#include "trellis/base/helper_message.h"
#include "trellis/trellis.h"

namespace trellis {
namespace {

constexpr double kLoadDelaySeconds = 1.0;
// A message box just started needs a moment before it listens; the count waits for it that long.
constexpr double kListenPollSeconds = 0.1;
// 50 polls 0.1 s apart make a wait of about 5 seconds.
constexpr int kListenPolls = 50;

}  // namespace

// Only prepares the timer and the channel; nothing is connected or launched until LoadDockItem.
MsgBoxBridge::MsgBoxBridge(Host host)
    : host_(std::move(host)),
      load_timer_(ui::OneShotTimer::create()),
      channel_("zelk_msg_box_port",
               kDistributedObjectDockClientMsgBoxNameKey,
               messageID,
               &remoteMsgClientPort,
               {.not_started = "[vokko]CFMessagePort remoteMsgClientPort isn't start",
                .send_start = "[vokko]CFMessagePort Send start",
                .result_prefix = "[vokko]CFMessagePort Send ",
                .end = "[vokko]SendMsgToClient end"}) {}

MsgBoxBridge::~MsgBoxBridge() = default;

void MsgBoxBridge::LoadDockItem() {
  AsyncLoadDockClientWithIdentifier();
}

void MsgBoxBridge::AsyncLoadDockClientWithIdentifier() {
  platform::logf("[vokko_controller]asyn load vokko dock");
  load_timer_->start(kLoadDelaySeconds, [this] {
    // addCommunicationWithDock keeps a port it finds, so the old one is dropped here to get a
    // fresh one on each load.
    removeCommunicationWithDock();
    switch (LoadDockClientWithIdentifier(kDockClientMsgBoxIdentifierKey)) {
      // An application that already runs is expected to listen, so the count goes out without
      // polling.
      case DockClientLoad::kRunning:
        addCommunicationWithDockDelay();
        break;
      case DockClientLoad::kLaunched:
        // Opened before the polling starts, so that messages the new application sends early are
        // received.
        addCommunicationWithDock();
        waitUntilDockClientListens(kListenPolls);
        break;
      // The old port is already gone, so the bridge stays unconnected until LoadDockItem is called
      // again.
      case DockClientLoad::kFailed:
        break;
    }
  });
}

// Being able to create a remote port is the test for listening. Starting from 50, the first probe
// is made at once and the last with one poll left; at zero the probe is skipped and the count is
// sent all the same.
void MsgBoxBridge::waitUntilDockClientListens(int polls_left) {
  if (polls_left == 0 ||
      platform::RemoteMessagePort::create(kDistributedObjectDockClientMsgBoxNameKey)) {
    addCommunicationWithDockDelay();
    return;
  }
  load_timer_->start(kListenPollSeconds,
                     [this, polls_left] { waitUntilDockClientListens(polls_left - 1); });
}

// kLaunched says only that the launch was accepted; whether the application listens yet is left to
// the polling.
MsgBoxBridge::DockClientLoad MsgBoxBridge::LoadDockClientWithIdentifier(
    const std::string& identifier) {
  if (IsAppRunningWithIdentifier(identifier)) {
    return DockClientLoad::kRunning;
  }
  platform::logf("[MJStatusBarController]launch vokko app");
  const bool launched =
      platform::Workspace::sharedWorkspace().launchApplication(identifier).has_value();
  platform::logf(launched ? "[MJStatusBarController]launch vokko app succuss !"
                          : "[MJStatusBarController]launch vokko app failed !");
  return launched ? DockClientLoad::kLaunched : DockClientLoad::kFailed;
}

bool MsgBoxBridge::IsAppRunningWithIdentifier(const std::string& identifier) {
  if (!platform::Workspace::sharedWorkspace().isApplicationRunning(identifier)) {
    return false;
  }
  platform::logf("%s: %s is running, don't run it again", __func__, identifier.c_str());
  return true;
}

// Nothing is delayed in here. The unread count is asked for now and not when the load began, so a
// count that changed during the wait, up to about 6 seconds, goes out with its current value.
void MsgBoxBridge::addCommunicationWithDockDelay() {
  addCommunicationWithDock();
  sendDockUnreadMsg(host_.unread_count());
}

// May be called repeatedly: an open port is kept, and after a failed create localPort_ is still
// null, so the next call tries again.
void MsgBoxBridge::addCommunicationWithDock() {
  if (localPort_) {
    return;
  }
  localPort_ =
      platform::LocalMessagePort::create(kDistributedObjectServerForDockMsgBoxNameKey,
                                         [this](int32_t message_id, const std::string& data) {
                                           return CallbackMsgFromClient(message_id, data);
                                         });
}

void MsgBoxBridge::removeCommunicationWithDock() {
  localPort_.reset();
}

void MsgBoxBridge::removeDockItem() {
  // Stopped before the message goes out; a pending load or poll would otherwise open the port
  // again after the removal.
  load_timer_->stop();
  SendMsgToClient(nlohmann::ordered_json{{"function", "browserMsgServerTerminate"}});
  removeCommunicationWithDock();
}

void MsgBoxBridge::removeDockItemAtExit() {
  load_timer_->stop();
  if (!localPort_) {
    channel_.finish();  // nothing was connected: only counts may still be on their way
    return;
  }
  platform::logf("[vokko]SendMsgToClient start");
  // Waits for this message instead of queueing it, since the process is about to end.
  channel_.sendAndWait(nlohmann::ordered_json{{"function", "browserMsgServerTerminate"}});
  removeCommunicationWithDock();
}

// Sent whether or not the local port is open. A count of zero goes out like any other.
void MsgBoxBridge::sendDockUnreadMsg(int32_t count) {
  SendMsgToClient(nlohmann::ordered_json{{std::string(kMsgBoxUnreadMsgsNameKey), count},
                                         {"function", "receiveMsgPlusUnreadMsg"}});
  platform::logf("[MJStatusBarController]send unread msg count(%d) to dock end", count);
}

void MsgBoxBridge::SendMsgToClient(const nlohmann::ordered_json& object) {
  platform::logf("[vokko]SendMsgToClient start");
  channel_.send(object);
}

// Runs inside a callout of localPort_. The handlers for closing and exit destroy that port, so the
// chosen one is posted and runs after the callout has returned. An unknown function leaves the
// pointer null and is only logged. The application gets no reply data.
std::optional<std::string> MsgBoxBridge::CallbackMsgFromClient(int32_t, const std::string& data) {
  const HelperMessage message = readHelperMessage(data);
  void (MsgBoxBridge::*operation)() = nullptr;
  if (message.function == "activeMsgBox" || message.function == "makeMsgBoxWindowFront") {
    operation = &MsgBoxBridge::activeMsgBoxMainThread;
  } else if (message.function == "closeMsgBoxWindow") {
    operation = &MsgBoxBridge::closeMsgBoxWindowMainThread;
  } else if (message.function == "msgBoxExit") {
    operation = &MsgBoxBridge::msgBoxExitMainThread;
  } else if (message.function == "getMsgBoxActiveStatus") {
    operation = &MsgBoxBridge::getMsgBoxActiveStatusMainThread;
  }
  if (operation) {
    platform::postToMain([this, operation] { (this->*operation)(); });
  }
  platform::logf("[vokko]CFMessagePort Callback: %s", message.shown.c_str());
  return std::nullopt;
}

void MsgBoxBridge::activeMsgBoxMainThread() {
  platform::logf("Dorv:[Vokko]activeMsgBoxMainThread and show vokko dlg");
  host_.DoCallBack(kTrellisCommandChatWindow, "2");
}

void MsgBoxBridge::closeMsgBoxWindowMainThread() {
  platform::logf("[vokko]closeMsgBoxWindowMainThread");
  // The port is closed before the host is told, so a host that reacts by loading again starts from
  // an unconnected bridge.
  removeCommunicationWithDock();
  host_.DoCallBack(kTrellisCommandMsgBoxClosed, "");
}

// Unlike the closing of the window, the exit is not passed on to the host.
void MsgBoxBridge::msgBoxExitMainThread() {
  removeCommunicationWithDock();
}

void MsgBoxBridge::getMsgBoxActiveStatusMainThread() {}

}  // namespace trellis
