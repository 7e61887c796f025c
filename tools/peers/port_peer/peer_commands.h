#pragma once

#include <string>

class CommandReader;
class PortPeer;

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
