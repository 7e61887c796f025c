#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/peers/port_peer/port_peer.h"

class CommandReader;

// The commands every stand-in understands, one per line:
//   send FUNCTION [JSON_OBJECT]   {"function": FUNCTION} plus the object's members
//   raw TEXT                      TEXT as the message, as it is
//   oversize BYTES                one record of BYTES data bytes, past every limit
//   pause / resume                stop reading anything (the own port included) until "resume"
//   quit
// Returns false for quit. Unknown commands are logged as notes.
bool runPeerCommand(PortPeer& peer, CommandReader& reader, const std::string& line);

// Options of every stand-in: --log FILE, --commands FIFO, and the rest for the stand-in.
struct PeerOptions {
  std::string log_path;
  std::string commands_path;
  bool silent = false;  // --silent: no announcement at start
};
PeerOptions parsePeerOptions(int argc, char** argv);

// Runs a stand-in: listens on its port, calls `on_ready` once it does, hands every message
// received to `on_message` (which may end the program through `quit`), and takes commands from
// standard input and the --commands pipe until "quit". The program's exit status.
int runPortPeer(
    const PortPeer::Ports& ports,
    const PeerOptions& options,
    const std::function<void(PortPeer&)>& on_ready,
    const std::function<void(PortPeer&, const nlohmann::json&, const std::function<void()>& quit)>&
        on_message);
