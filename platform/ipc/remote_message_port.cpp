/*
 * Connects to a named local listener and sends it requests, waiting for a matching reply if the
 * caller wants one. Creation resolves the name, connects and checks the peer's user before a port
 * exists; the port then owns the descriptor until destruction. The socket is non-blocking, so all
 * waiting happens in waitFor against a deadline on the monotonic clock. A broken connection is not
 * reopened: the caller has to create a new port.
 */
#include "platform/ipc/remote_message_port.h"

#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/log.h"
#include "platform/ipc/message_port_path.h"
#include "platform/ipc/message_port_socket.h"

namespace platform {
namespace {

// The monotonic clock counts microseconds and ignores changes to the wall clock, so deadlines do
// not shift.
int64_t nowMs() {
  return g_get_monotonic_time() / 1000;
}

// 0.2 seconds gives a deadline 200 ms ahead; fractions of a millisecond are dropped.
int64_t deadlineAfter(double seconds) {
  return nowMs() + static_cast<int64_t>(seconds * 1000.0);
}

bool isGoneError(int error) {
  return error == EPIPE || error == ECONNRESET || error == ENOTCONN;
}

}  // namespace

std::unique_ptr<RemoteMessagePort> RemoteMessagePort::create(const std::string& name) {
  const std::optional<std::string> path = messagePortPath(name);
  if (!path) {
    return nullptr;
  }
  const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    return nullptr;
  }
  const sockaddr_un address = messagePortAddress(*path);
  // A non-blocking connect to a local socket either completes or fails at once, except when the
  // listener's backlog is full (EAGAIN): that counts as nobody listening.
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
    close(fd);
    return nullptr;
  }
  const std::optional<uid_t> uid = socketPeerUid(fd);
  // Runs before any data is sent. An unknown user counts as a mismatch and is logged as -1.
  if (!uid || *uid != geteuid()) {
    logf("[MessagePort] %s is served by user %ld, not this user; not used", name.c_str(),
         uid ? static_cast<long>(*uid) : -1L);
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<RemoteMessagePort>(new RemoteMessagePort(name, fd));
}

RemoteMessagePort::RemoteMessagePort(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}

RemoteMessagePort::~RemoteMessagePort() {
  close(fd_);
}

// Polls without waiting. Hangups and errors are reported even when not asked for, while unread
// data is not, so a zero result means still connected.
bool RemoteMessagePort::isValid() const {
  struct pollfd entry {
    .fd = fd_, .events = POLLRDHUP, .revents = 0
  };
  return poll(&entry, 1, 0) == 0;
}

// Returns the events that poll reported, or 0 on timeout or failure. After a signal it waits only
// for the rest: interrupted 400 ms into a 1000 ms wait, it polls again for 600.
short RemoteMessagePort::waitFor(short events, int64_t deadline_ms) const {
  for (;;) {
    const int64_t left = deadline_ms - nowMs();
    if (left <= 0) {
      return 0;
    }
    struct pollfd entry {
      .fd = fd_, .events = static_cast<short>(events | POLLRDHUP), .revents = 0
    };
    const int ready = poll(&entry, 1, static_cast<int>(left));
    if (ready > 0) {
      return entry.revents;
    }
    if (ready == 0 || errno != EINTR) {
      return 0;
    }
  }
}

MessagePortResult RemoteMessagePort::sendRequest(int32_t message_id,
                                                 std::string_view data,
                                                 double send_timeout,
                                                 double receive_timeout,
                                                 std::string* reply) {
  if (data.size() > kMaxMessagePortDataSize) {
    logf("[MessagePort] a message of %zu bytes for %s is refused (at most %zu)", data.size(),
         name_.c_str(), kMaxMessagePortDataSize);
    return MessagePortResult::kTransportError;
  }
  if (!isValid()) {
    return MessagePortResult::kIsInvalid;
  }
  const std::string record = encodeMessagePortPacket(
      {.message_id = message_id, .wants_reply = reply != nullptr, .data = std::string(data)});
  const int64_t send_deadline = deadlineAfter(send_timeout);
  for (;;) {
    // A record is queued whole or not at all, so a retry can resend it from the start. The first
    // try comes before any wait, even with a zero timeout. MSG_NOSIGNAL turns a lost peer into
    // EPIPE instead of a signal.
    if (send(fd_, record.data(), record.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) {
      break;
    }
    if (isGoneError(errno)) {
      return MessagePortResult::kBecameInvalid;
    }
    if (errno != EAGAIN && errno != EINTR) {
      return MessagePortResult::kTransportError;
    }
    const short ready = waitFor(POLLOUT, send_deadline);
    if (ready == 0) {
      return MessagePortResult::kSendTimeout;
    }
    if (ready & (POLLHUP | POLLRDHUP | POLLERR)) {
      return MessagePortResult::kBecameInvalid;
    }
  }
  // Without a reply to wait for, success means the record was queued, not that the listener has
  // read it.
  if (!reply) {
    return MessagePortResult::kSuccess;
  }
  // Starts after the send, so a call may take up to both timeouts together.
  const int64_t receive_deadline = deadlineAfter(receive_timeout);
  std::vector<char> buffer(kMaxMessagePortPacketSize);
  for (;;) {
    const short ready = waitFor(POLLIN, receive_deadline);
    if (ready == 0) {
      return MessagePortResult::kReceiveTimeout;
    }
    // Input is tested before hangup, so a reply queued just before the listener closed is still
    // read.
    if (!(ready & POLLIN)) {
      return MessagePortResult::kBecameInvalid;
    }
    // MSG_TRUNC returns the record's full length even if it was cut to fit, which exposes
    // oversized records below.
    const ssize_t length = recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (length == 0) {
      return MessagePortResult::kBecameInvalid;
    }
    if (length < 0 || static_cast<size_t>(length) > buffer.size()) {
      continue;  // interrupted, or an oversized record: not an answer
    }
    const std::optional<MessagePortPacket> packet =
        decodeMessagePortPacket(std::string_view(buffer.data(), static_cast<size_t>(length)));
    // Records with another id are dropped and the wait goes on under the same deadline: a late
    // answer to request 8 does not end request 9. The caller's string is written only on a match.
    if (packet && packet->is_reply && packet->message_id == message_id) {
      *reply = packet->data;
      return MessagePortResult::kSuccess;
    }
  }
}

}  // namespace platform
