// videoplayer-peer: stands in for the maker's video player "VideoPlayer"
// (com.zelk.client.VideoPlayer2) in the tests and the demo. It listens on
// "DockClient.VideoPlayer.Chanel", announces itself with "videoPlayerLoaded" (not with
// --silent), logs every message from the browser's library, and sends to
// "VaziVuveroz.VideoPlayer.Dock.Chanel" what it is told to (see peer_commands.h). Told
// "terminateVideoPlayer", it says "videoPlayerTerminate" and quits, as the player does:
//   videoplayer-peer [--log FILE] [--commands FIFO] [--silent]

#include <glib.h>

#include "platform/base/main_thread.h"
#include "tools/peers/port_peer/command_reader.h"
#include "tools/peers/port_peer/peer_commands.h"
#include "tools/peers/port_peer/port_peer.h"

int main(int argc, char** argv) {
  const PeerOptions options = parsePeerOptions(argc, argv);
  platform::markMainThread();
  GMainLoop* loop = g_main_loop_new(nullptr, false);
  PortPeer peer({.own = "DockClient.VideoPlayer.Chanel",
                 .library = "VaziVuveroz.VideoPlayer.Dock.Chanel",
                 .message_id = 0x6111},
                options.log_path);
  const bool listening = peer.listen([&](const nlohmann::json& message) {
    if (message.is_object() && message.value("function", "") == "terminateVideoPlayer") {
      peer.sendFunction("videoPlayerTerminate");
      g_main_loop_quit(loop);
    }
  });
  if (!listening) {
    return 1;
  }
  if (!options.silent) {
    peer.sendFunction("videoPlayerLoaded");
  }
  CommandReader* reader = nullptr;
  CommandReader commands(options.commands_path, [&](const std::string& line) {
    if (!runPeerCommand(peer, *reader, line)) {
      g_main_loop_quit(loop);
    }
  });
  reader = &commands;
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
