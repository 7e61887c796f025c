/*
 * Receives through a local port and sends through a separate remote one, logging both to a single
 * descriptor. A received text is parsed and logged before the callback sees it, so the log shows
 * the message ahead of whatever the callback sends. Ordinary sends share sendOnce(), which keeps
 * the library's port between calls. The oversized record goes past that port over a raw socket.
 */
#include "tools/peers/port_peer/port_peer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include "platform/ipc/message_port_path.h"
#include "platform/ipc/message_port_result.h"
#include "platform/ipc/message_port_socket.h"

namespace {

// Indent -1 keeps the value on one line, as the log needs, and the replace handler stops invalid
// UTF-8 from throwing.
std::string compact(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

PortPeer::PortPeer(Ports ports, const std::string& log_path) : ports_(std::move(ports)) {
  if (log_path.empty()) {
    log_fd_ = STDOUT_FILENO;
    return;
  }
  log_fd_ = open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  // Started by the library, the stand-in would otherwise write into the browser's output and
  // hold its pipes open.
  const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(null_fd, STDOUT_FILENO);
  dup2(null_fd, STDERR_FILENO);
  close(null_fd);
}

void PortPeer::log(const std::string& line) {
  // Text and newline go out in one write, so that a line is not appended in two pieces.
  const std::string text = line + "\n";
  if (write(log_fd_, text.data(), text.size()) < 0) {
    std::perror("log");
  }
}

bool PortPeer::listen(std::function<void(const nlohmann::json&)> on_message) {
  port_ = platform::LocalMessagePort::create(
      ports_.own, [this, on_message = std::move(on_message)](int32_t, const std::string& data) {
        const nlohmann::json message = nlohmann::json::parse(data, nullptr, false);
        // Text that is not JSON is logged as it came and does not reach the callback.
        if (message.is_discarded()) {
          log("received-raw " + data);
        } else {
          log("received " + compact(message));
          on_message(message);
        }
        return std::optional<std::string>();
      });
  if (!port_) {
    log("note cannot listen on " + ports_.own);
    return false;
  }
  log("ready " + std::to_string(getpid()));
  return true;
}

void PortPeer::sendFunction(const std::string& function, const nlohmann::json& extra) {
  nlohmann::json message = extra.is_object() ? extra : nlohmann::json::object();
  // Set after the copy, so the given name wins over a "function" member in extra.
  message["function"] = function;
  log("sent " + function + " " + platform::messagePortResultName(sendOnce(message.dump(2))));
}

void PortPeer::sendText(const std::string& text) {
  log(std::string("sent-raw ") + platform::messagePortResultName(sendOnce(text)));
}

platform::MessagePortResult PortPeer::sendOnce(const std::string& data) {
  // Checked before each send. When the lookup finds no port, library_ stays null and the next send
  // looks again.
  if (!library_ || !library_->isValid()) {
    library_ = platform::RemoteMessagePort::create(ports_.library);
  }
  if (!library_) {
    return platform::MessagePortResult::kIsInvalid;
  }
  return library_->sendRequest(ports_.message_id, data, 5.0, 5.0);
}

void PortPeer::sendOversized(size_t bytes) {
  const std::optional<std::string> path = platform::messagePortPath(ports_.library);
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  // Without a path the address is built from an empty one, but the test of path below then skips
  // connect() and the result is logged as failed.
  const sockaddr_un address = platform::messagePortAddress(path.value_or(""));
  bool sent = false;
  if (path && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
    const std::string record = platform::encodeMessagePortPacket(
        {.message_id = ports_.message_id, .data = std::string(bytes, 'x')});
    // On this socket type one send() is one record, and it counts as sent when its full length was
    // accepted. MSG_NOSIGNAL turns a closed receiver into an error instead of a fatal signal.
    sent =
        send(fd, record.data(), record.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(record.size());
  }
  close(fd);
  log(std::string("sent-oversized ") + std::to_string(bytes) + (sent ? " success" : " failed"));
}
