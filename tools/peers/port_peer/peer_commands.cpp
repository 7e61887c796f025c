/*
 * Turns text commands into calls on a PortPeer and runs the main loop around both. The port
 * listens first, then on_ready runs, and the command inputs are attached last. Commands and
 * received messages are handled on the same loop, so a command that blocks also holds up the port.
 * Both "quit" and the on_message callback end the program by stopping that loop.
 */
#include "tools/peers/port_peer/peer_commands.h"

#include <glib.h>

#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/base/main_thread.h"
#include "tools/peers/port_peer/command_reader.h"
#include "tools/peers/port_peer/port_peer.h"

bool runPeerCommand(PortPeer& peer, CommandReader& reader, const std::string& line) {
  const size_t space = line.find(' ');
  // Without a space, find() gives npos and the whole line is the verb. For "send open {"id":1}"
  // the verb is "send", and the rest splits again into "open" and the JSON. "send" alone ends up
  // as an unknown command.
  const std::string verb = line.substr(0, space);
  const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
  if (verb == "send" && !rest.empty()) {
    const size_t split = rest.find(' ');
    const std::string function = rest.substr(0, split);
    nlohmann::json extra = nlohmann::json::object();
    if (split != std::string::npos) {
      // Malformed JSON gives a discarded value instead of an exception. sendFunction() takes no
      // members from a value that is not an object, so the message then holds just the function
      // name.
      extra = nlohmann::json::parse(rest.substr(split + 1), nullptr, false);
    }
    peer.sendFunction(function, extra);
  } else if (verb == "raw") {
    peer.sendText(rest);
  } else if (verb == "oversize") {
    peer.sendOversized(std::strtoul(rest.c_str(), nullptr, 10));
  } else if (verb == "pause") {
    peer.log("note paused");
    reader.pauseUntilResume();
    peer.log("note resumed");
  } else if (verb == "quit") {
    return false;
  } else if (!verb.empty()) {
    peer.log("note unknown command " + line);
  }
  return true;
}

// An option's value is skipped once taken, so it is not read as an option itself. Unknown
// arguments, and "--log" or "--commands" in last place without a value, are ignored.
PeerOptions parsePeerOptions(int argc, char** argv) {
  PeerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--log" && i + 1 < argc) {
      options.log_path = argv[++i];
    } else if (arg == "--commands" && i + 1 < argc) {
      options.commands_path = argv[++i];
    } else if (arg == "--silent") {
      options.silent = true;
    }
  }
  return options;
}

int runPortPeer(
    const PortPeer::Ports& ports,
    const PeerOptions& options,
    const std::function<void(PortPeer&)>& on_ready,
    const std::function<void(PortPeer&, const nlohmann::json&, const std::function<void()>& quit)>&
        on_message) {
  platform::markMainThread();
  GMainLoop* loop = g_main_loop_new(nullptr, false);
  const std::function<void()> quit = [loop] { g_main_loop_quit(loop); };
  PortPeer peer(ports, options.log_path);
  if (!peer.listen([&](const nlohmann::json& message) { on_message(peer, message, quit); })) {
    g_main_loop_unref(loop);
    return 1;
  }
  on_ready(peer);
  // The handler needs the reader that is still being constructed, so it goes through this pointer.
  // The handler runs from the main loop, which starts after the pointer is set.
  CommandReader* reader = nullptr;
  CommandReader commands(options.commands_path, [&](const std::string& line) {
    if (!runPeerCommand(peer, *reader, line)) {
      quit();
    }
  });
  reader = &commands;
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
