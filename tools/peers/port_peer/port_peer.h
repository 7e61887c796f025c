#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ipc/local_message_port.h"
#include "platform/ipc/remote_message_port.h"

// One helper application's side of a message-port protocol, for the stand-ins of the helpers:
// listens on the helper's port, writes every message it receives to its log, and sends to the
// library's port on command. It logs to the file given, else to standard output, one event a
// line:
//   ready PID | received JSON | received-raw TEXT | sent FUNCTION RESULT | note TEXT
// where RESULT is the send's result name ("Success", "kCFMessagePortIsInvalid", ...).
class PortPeer {
 public:
  struct Ports {
    std::string own;      // the helper's port (the library sends there)
    std::string library;  // the library's port (the helper sends there)
    int32_t message_id = 0;
  };

  PortPeer(Ports ports, const std::string& log_path);
  PortPeer(const PortPeer&) = delete;
  PortPeer& operator=(const PortPeer&) = delete;

  // Opens the helper's port; false (logged) when it cannot.
  bool listen(std::function<void(const nlohmann::json& message)> on_message);

  // Sends {"function": FUNCTION} merged with `extra`; the library's port is found again by name
  // when the kept one has gone (the library's side was re-created).
  void sendFunction(const std::string& function,
                    const nlohmann::json& extra = nlohmann::json::object());
  // Sends text as it is (for malformed messages).
  void sendText(const std::string& text);
  // Sends one record of `bytes` data bytes past every limit, through a socket of its own.
  void sendOversized(size_t bytes);

  void log(const std::string& line);

 private:
  platform::MessagePortResult sendOnce(const std::string& data);

  Ports ports_;
  int log_fd_ = -1;
  std::unique_ptr<platform::LocalMessagePort> port_;
  std::unique_ptr<platform::RemoteMessagePort> library_;
};
