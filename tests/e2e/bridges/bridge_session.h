#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"

namespace bridges_test {

using namespace std::chrono_literals;
inline constexpr auto kDeadline = 20s;

// Waits until the process has ended (gone, or a zombie waiting for its parent: it holds no
// files any more, its port is closed).
bool waitUntilGone(pid_t pid);

// What one stand-in (tools/peers) has written to its log, and the pipe it takes commands from.
class Peer {
 public:
  Peer(std::filesystem::path log, std::filesystem::path commands)
      : log_(std::move(log)), commands_(std::move(commands)) {}

  std::vector<std::string> lines() const;
  // Lines that start with `prefix`.
  std::vector<std::string> linesStartingWith(const std::string& prefix) const;
  size_t count(const std::string& prefix) const { return linesStartingWith(prefix).size(); }
  bool waitFor(const std::string& prefix,
               size_t count = 1,
               std::chrono::milliseconds timeout = kDeadline) const;
  // The messages received so far whose "function" is `function`.
  std::vector<nlohmann::json> received(const std::string& function) const;

  // One command line (see tools/peers/port_peer/peer_commands.h).
  void command(const std::string& line) const;
  // Process ids of every run of the stand-in, from its "ready" lines.
  std::vector<pid_t> pids() const;
  // Ends every run still alive.
  void killAll() const;

  const std::filesystem::path& logPath() const { return log_; }
  const std::filesystem::path& commandsPath() const { return commands_; }

 private:
  std::filesystem::path log_;
  std::filesystem::path commands_;
};

// A trellis-host with libTrellis loaded, in a private runtime folder (the message ports) and
// application folder holding the desktop entries of the two stand-ins; its output and log
// lines are read together. The stand-ins write their logs into the same root.
class BridgeSession {
 public:
  // `extra_environment` adds to or replaces the host's variables (the display, the bus).
  explicit BridgeSession(const std::string& name, std::vector<std::string> extra_environment = {});
  ~BridgeSession();
  BridgeSession(const BridgeSession&) = delete;
  BridgeSession& operator=(const BridgeSession&) = delete;

  void startHost();
  void send(const std::string& line);
  // Waits for an output or log line holding `text`, from line number `from` on; "" after time.
  std::string waitForLine(const std::string& text,
                          size_t from = 0,
                          std::chrono::milliseconds timeout = kDeadline);
  // The host's callbacks (command, data) printed so far.
  std::vector<std::pair<int, std::string>> callbacks() const;
  bool waitForCallback(int command, const std::string& data, size_t count = 1);
  size_t countLines(const std::string& text) const;
  size_t lineCount() const { return host_->lineCount(); }
  std::vector<std::string> lines() const { return host_->lines(); }
  test_support::ChildProcess& host() { return *host_; }

  // A run of the stand-in started by the test, with the command line its desktop entry gives,
  // so that the library finds it running.
  void startPeerByHand(const Peer& peer, const std::string& program, bool silent = false);

  const Peer& msgBox() const { return msg_box_; }
  const Peer& videoPlayer() const { return video_player_; }
  static std::string msgBoxProgram();
  static std::string videoPlayerProgram();
  const std::filesystem::path& root() const { return root_; }

 private:
  void writeEntry(const std::string& identifier, const std::string& program, const Peer& peer);
  static std::vector<std::string> peerArguments(const Peer& peer);

  std::filesystem::path root_;
  std::vector<std::string> environment_;
  Peer msg_box_;
  Peer video_player_;
  std::unique_ptr<test_support::ChildProcess> host_;
  std::vector<std::unique_ptr<test_support::ChildProcess>> peers_by_hand_;
};

}  // namespace bridges_test
