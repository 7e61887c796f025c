#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ipc/message_port_result.h"

namespace platform {

// The sending end of another process's named port (LocalMessagePort), found by name. It stays
// bound to the listener it found: once that listener has gone (the peer quit or restarted), every
// request answers kIsInvalid and a new port must be created by name. Not tied to a thread, but
// used by one thread at a time.
class RemoteMessagePort {
 public:
  // Null when nobody of this user listens under the name.
  static std::unique_ptr<RemoteMessagePort> create(const std::string& name);

  ~RemoteMessagePort();
  RemoteMessagePort(const RemoteMessagePort&) = delete;
  RemoteMessagePort& operator=(const RemoteMessagePort&) = delete;

  // Whether the listener still holds this port's connection.
  bool isValid() const;

  // Sends one message. With `reply`, waits up to `receive_timeout` seconds for the listener's
  // answer and stores it; without, returns once the listener's queue holds the message. Data
  // longer than kMaxMessagePortDataSize is refused whole (kTransportError).
  MessagePortResult sendRequest(int32_t message_id,
                                std::string_view data,
                                double send_timeout,
                                double receive_timeout,
                                std::string* reply = nullptr);

 private:
  RemoteMessagePort(std::string name, int fd);

  // Waits for `events` on the socket until `deadline_ms` (monotonic); the poll revents, or 0.
  short waitFor(short events, int64_t deadline_ms) const;

  std::string name_;
  int fd_ = -1;
};

}  // namespace platform
