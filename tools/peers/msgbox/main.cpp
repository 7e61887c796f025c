// msgbox-peer: stands in for the maker's message-box application "MsgBox"
// (com.zelk.client.MsgBox) in the tests and the demo. It listens on "DockClient.MsgBox.Chanel",
// logs every message from the browser's library, and sends to "VaziVuveroz.MsgBox.Dock.Chanel"
// what it is told to (see peer_commands.h), e.g. "send makeMsgBoxWindowFront" or
// "send closeMsgBoxWindow":
//   msgbox-peer [--log FILE] [--commands FIFO]

#include <glib.h>

#include "platform/base/main_thread.h"
#include "tools/peers/port_peer/command_reader.h"
#include "tools/peers/port_peer/peer_commands.h"
#include "tools/peers/port_peer/port_peer.h"

int main(int argc, char** argv) {
  const PeerOptions options = parsePeerOptions(argc, argv);
  platform::markMainThread();
  GMainLoop* loop = g_main_loop_new(nullptr, false);
  PortPeer peer({.own = "DockClient.MsgBox.Chanel",
                 .library = "VaziVuveroz.MsgBox.Dock.Chanel",
                 .message_id = 0x1111},
                options.log_path);
  if (!peer.listen([](const nlohmann::json&) {})) {
    return 1;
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
