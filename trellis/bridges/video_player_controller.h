#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ipc/local_message_port.h"
#include "platform/ipc/message_port_channel.h"

namespace trellis {

// Plays the user's cloud videos in the maker's video player "VideoPlayer": makes sure the player
// runs and listens, then sends it the play request with the pickcode and the signed-in user's
// cookie; tells it to quit when the host asks and when the browser quits. The cookie travels
// only inside the request, never into a log line. Main thread.
class VideoPlayerController : public QObject {
 public:
  static VideoPlayerController& getInstance();
  VideoPlayerController(const VideoPlayerController&) = delete;
  VideoPlayerController& operator=(const VideoPlayerController&) = delete;

  void openZelkPlayer(const std::string& pickcode);
  void terminateVideoPlayer();

  void setIsLoadVideoPlayer(bool value) { isLoadVideoPlayer_ = value; }
  const std::optional<std::string>& getStrPickCode() const { return strPickCode_; }
  void setStrPickCode(std::string pickcode) { strPickCode_ = std::move(pickcode); }

 private:
  VideoPlayerController();
  ~VideoPlayerController() override;

  void LoadVideoPlayer();
  void LoadDockClientWithIdentifier(const std::string& identifier);
  bool IsAppRunningWithIdentifier(const std::string& identifier);
  void OpenZelkPlayerReady();
  void SendMsgToClient(const nlohmann::ordered_json& object, bool at_exit = false);
  void CloseVideoPlayerConnect();
  void appWillTerminate();
  std::optional<std::string> CallbackFromVideoPlayer(int32_t message_id, const std::string& data);

  std::unique_ptr<platform::LocalMessagePort> localPort_;
  bool isLoadVideoPlayer_ = false;
  std::optional<std::string> strPickCode_;  // none until the first request
  platform::MessagePortChannel channel_;
};

}  // namespace trellis
