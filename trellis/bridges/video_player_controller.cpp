/*
 * Carries one pickcode from the host to the player process as a JSON message. A request is stored
 * first, then sent at once if the player counts as loaded; otherwise the local port is opened, the
 * player is launched, and the stored request goes out when its "videoPlayerLoaded" message
 * arrives. The loaded flag and localPort_ hold the state between these steps, and
 * "videoPlayerTerminate" resets both. Outgoing messages go through SendMsgToClient, which drops
 * them while there is no local port.
 */
#include "trellis/bridges/video_player_controller.h"

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/secret_mask.h"
#include "platform/desktop/workspace.h"
#include "platform/ui/termination_notifier.h"
#include "trellis/base/helper_message.h"
#include "trellis/core/controller.h"
#include "trellis/trellis.h"

namespace trellis {

// Created on first use and never deleted, so the tasks and callbacks that capture a bare this
// cannot outlive it.
VideoPlayerController& VideoPlayerController::getInstance() {
  static VideoPlayerController* instance = new VideoPlayerController();  // lives until the end
  return *instance;
}

VideoPlayerController::VideoPlayerController()
    : channel_("zelk_video_player_port",
               kDistributedObjectDockClientVideoPlayerNameKey,
               messageIDVideoPlayer,
               &remoteVideoPlayerClientPort,
               {.not_started =
                    "!!![VideoPlayer]SendMsgToClient:CFMessagePort remoteVideoPlayerClientPort "
                    "isn't start",
                .send_start = "[VideoPlayer]SendMsgToClient: CFMessagePort Send",
                .result_prefix = "CFMessagePort Send ",
                .end = ""}) {
  // Without this connection the player would not hear that the browser quits. Since the
  // constructor makes it, it exists only once getInstance has been called.
  connect(&ui::TerminationNotifier::instance(), &ui::TerminationNotifier::applicationWillTerminate,
          this, [this] { appWillTerminate(); });
}

VideoPlayerController::~VideoPlayerController() = default;

void VideoPlayerController::openZelkPlayer(const std::string& pickcode) {
  // Stored before anything else, because OpenZelkPlayerReady reads it back, perhaps long after
  // this call returned. A second request made while the player is still starting overwrites the
  // first, so only the newest is played.
  setStrPickCode(pickcode);
  if (!isLoadVideoPlayer_) {
    LoadVideoPlayer();
  } else {
    OpenZelkPlayerReady();
  }
}

void VideoPlayerController::LoadVideoPlayer() {
  // The old port has to go first: the assignment below would destroy it only after create had
  // already tried to open the same name.
  if (localPort_) {
    CloseVideoPlayerConnect();
  }
  // Opened before the launch, so that the player's announcement finds a listener.
  localPort_ =
      platform::LocalMessagePort::create(kDistributedObjectServerForDockVideoPlayerNameKey,
                                         [this](int32_t message_id, const std::string& data) {
                                           return CallbackFromVideoPlayer(message_id, data);
                                         });
  // The loaded flag stays false here, so the next openZelkPlayer tries the whole start again.
  if (!localPort_) {
    platform::logf("!!![VideoPlayer CFMessagePortCreateLocal failed!");
    return;
  }
  LoadDockClientWithIdentifier(kDockClientVideoPlayerIdentifierKey);
}

void VideoPlayerController::LoadDockClientWithIdentifier(const std::string& identifier) {
  // A player that already runs is taken as loaded, and the request is sent without waiting for an
  // announcement.
  if (IsAppRunningWithIdentifier(identifier)) {
    setIsLoadVideoPlayer(true);
    OpenZelkPlayerReady();
    return;
  }
  // The player announces itself with "videoPlayerLoaded" once it listens.
  platform::Workspace::sharedWorkspace().launchApplication(identifier);
}

bool VideoPlayerController::IsAppRunningWithIdentifier(const std::string& identifier) {
  if (!platform::Workspace::sharedWorkspace().isApplicationRunning(identifier)) {
    return false;
  }
  platform::logf("%s: %s is running, don't run it again", __func__, identifier.c_str());
  return true;
}

// Sends the stored request only with a signed-in user, a non-empty cookie and a pickcode; if one
// is missing, the request ends with a log line. The pickcode is kept after sending, so a later
// "videoPlayerLoaded" sends the last one again.
void VideoPlayerController::OpenZelkPlayerReady() {
  platform::logf("[VideoPlayer] OpenZelkPlayerReady");
  Controller& controller = Controller::getInstance();
  if (!controller.islogined_()) {
    platform::logf("[VideoPlayer] OpenZelkPlayerReady: user not login");
    return;
  }
  platform::logf("[VideoPlayer] OpenZelkPlayerReady: user is login");
  const std::string cookie = controller.cookie();
  if (cookie.empty()) {
    platform::logf("!!![VideoPlayer] OpenZelkPlayerReady get cookie is nil");
    return;
  }
  platform::logf("[VideoPlayer] OpenZelkPlayerReady: cookie is not nil");
  const std::optional<std::string>& pickcode = getStrPickCode();
  if (!pickcode) {
    platform::logf("[VideoPlayer] OpenZelkPlayerReady: strPickCode is  nil");
    return;
  }
  nlohmann::ordered_json info = {{"pickCode", *pickcode}, {"cookie", cookie}};
  SendMsgToClient(
      nlohmann::ordered_json{{std::string(kPlayVideoInfoKey), info}, {"function", "playVideo"}});
}

void VideoPlayerController::terminateVideoPlayer() {
  SendMsgToClient(nlohmann::ordered_json{{"function", "terminateVideoPlayer"}});
}

// Both messages use the waiting send, in this order: first that the browser's side ends, then the
// request to quit.
void VideoPlayerController::appWillTerminate() {
  SendMsgToClient(nlohmann::ordered_json{{"function", "browserMsgServerTerminate"}}, true);
  SendMsgToClient(nlohmann::ordered_json{{"function", "terminateVideoPlayer"}}, true);
}

void VideoPlayerController::SendMsgToClient(const nlohmann::ordered_json& object, bool at_exit) {
  // The cookie is hidden by name here, whether or not the log's own mask knows it yet.
  nlohmann::ordered_json shown = object;
  // Tested with contains because the messages that carry only "function" lack this key, and
  // operator[] on a non-const object would add it to the logged copy.
  if (shown.contains(kPlayVideoInfoKey) && shown[kPlayVideoInfoKey].contains("cookie")) {
    shown[kPlayVideoInfoKey]["cookie"] = std::string(platform::kMaskedValue);
  }
  // With the replace handler, text that is not valid UTF-8 is logged with substitute characters;
  // the default handler would throw.
  platform::logf(
      "[VideoPlayer] SendMsgToClient: dicSend = %s",
      shown.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
  // The port doubles as the sign of a connection. At exit the channel is finished even without
  // one.
  if (!localPort_) {
    if (at_exit) {
      channel_.finish();
    }
    return;  // never loaded in this run, or the player said it terminated
  }
  if (at_exit) {
    channel_.sendAndWait(object);
  } else {
    channel_.send(object);
  }
}

void VideoPlayerController::CloseVideoPlayerConnect() {
  localPort_.reset();
}

std::optional<std::string> VideoPlayerController::CallbackFromVideoPlayer(int32_t,
                                                                          const std::string& data) {
  const HelperMessage message = readHelperMessage(data);
  platform::logf("CFMessagePort Callback: %s", message.shown.c_str());
  // Acted on after the callout has returned: "videoPlayerTerminate" ends the port it came on.
  if (message.function == "videoPlayerLoaded") {
    platform::postToMain([this] {
      setIsLoadVideoPlayer(true);
      OpenZelkPlayerReady();
    });
  } else if (message.function == "videoPlayerTerminate") {
    // Clearing the flag sends the next openZelkPlayer through LoadVideoPlayer again, which opens a
    // new port and restarts the player if needed.
    platform::postToMain([this] {
      setIsLoadVideoPlayer(false);
      CloseVideoPlayerConnect();
    });
  }
  return std::nullopt;
}

}  // namespace trellis
