// msgbox-peer: stands in for the maker's message-box application "MsgBox"
// (com.zelk.client.MsgBox) in the tests and the demo. It listens on "DockClient.MsgBox.Chanel",
// logs every message from the browser's library, and sends to "VaziVuveroz.MsgBox.Dock.Chanel"
// what it is told to (see peer_commands.h), e.g. "send makeMsgBoxWindowFront" or
// "send closeMsgBoxWindow":
//   msgbox-peer [--log FILE] [--commands FIFO]

#include "tools/peers/port_peer/peer_commands.h"

int main(int argc, char** argv) {
  return runPortPeer(
      {.own = "DockClient.MsgBox.Chanel",
       .library = "VaziVuveroz.MsgBox.Dock.Chanel",
       .message_id = 0x1111},
      parsePeerOptions(argc, argv), [](PortPeer&) {},
      [](PortPeer&, const nlohmann::json&, const std::function<void()>&) {});
}
