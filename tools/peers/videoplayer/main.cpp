// videoplayer-peer: stands in for the maker's video player "VideoPlayer"
// (com.zelk.client.VideoPlayer2) in the tests and the demo. It listens on
// "DockClient.VideoPlayer.Chanel", announces itself with "videoPlayerLoaded" (not with
// --silent), logs every message from the browser's library, and sends to
// "VaziVuveroz.VideoPlayer.Dock.Chanel" what it is told to (see peer_commands.h). Told
// "terminateVideoPlayer", it says "videoPlayerTerminate" and quits, as the player does:
//   videoplayer-peer [--log FILE] [--commands FIFO] [--silent]

#include "tools/peers/port_peer/peer_commands.h"

int main(int argc, char** argv) {
  const PeerOptions options = parsePeerOptions(argc, argv);
  return runPortPeer(
      {.own = "DockClient.VideoPlayer.Chanel",
       .library = "VaziVuveroz.VideoPlayer.Dock.Chanel",
       .message_id = 0x6111},
      options,
      [&](PortPeer& peer) {
        if (!options.silent) {
          peer.sendFunction("videoPlayerLoaded");
        }
      },
      [](PortPeer& peer, const nlohmann::json& message, const std::function<void()>& quit) {
        if (message.is_object() && message.value("function", "") == "terminateVideoPlayer") {
          peer.sendFunction("videoPlayerTerminate");
          quit();
        }
      });
}
