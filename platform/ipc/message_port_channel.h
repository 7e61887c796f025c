#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/serial_queue.h"
#include "platform/ipc/message_port_result.h"
#include "platform/ipc/remote_message_port.h"

namespace platform {

// The log lines of one channel, which its owner words.
struct MessagePortChannelLog {
  std::string not_started;    // nobody listens under the port name
  std::string send_start;     // just before the request goes out
  std::string result_prefix;  // before the result's name (messagePortResultName)
  std::string end;            // after the request; empty for none
};

// The sending side towards another process's named port, for messages that expect no reply.
// The port is found by name on the first send and kept; once its listener has been replaced (the
// process restarted), the kept port answers "invalid", is found again by name and the message is
// sent once more. Requests run one at a time on a queue of their own, so that a listener that
// does not take its messages (5-second time-outs) never holds the caller's thread; they go out
// in the order given.
class MessagePortChannel {
 public:
  // `exported_port`, when given, always holds the port in use (or null), for a host that wants
  // to see it.
  MessagePortChannel(std::string queue_label,
                     std::string port_name,
                     int32_t message_id,
                     void** exported_port,
                     MessagePortChannelLog log);
  MessagePortChannel(const MessagePortChannel&) = delete;
  MessagePortChannel& operator=(const MessagePortChannel&) = delete;

  // Queues the object, as indented UTF-8 JSON, and returns at once.
  void send(const nlohmann::ordered_json& object);
  // For the end of the process: drops what is still queued, sends the object and waits until
  // it has gone out or failed (so at most the request under way and this one's time-outs).
  void sendAndWait(const nlohmann::ordered_json& object);
  // For the end of the process: drops what is still queued and waits for the request under way.
  void finish();

  static constexpr double kSendTimeout = 5.0;
  static constexpr double kReceiveTimeout = 5.0;

 private:
  void deliver(const std::string& data);
  // Runs `task` on the queue unless the queue was cut (sendAndWait, finish) after it was posted;
  // with `wait`, waits until it has run (or was dropped).
  void post(std::function<void()> task, bool wait);
  bool findPort();
  MessagePortResult request(const std::string& data);

  const std::string port_name_;
  const int32_t message_id_;
  void** const exported_port_;
  const MessagePortChannelLog log_;
  std::unique_ptr<RemoteMessagePort> port_;  // used on the queue only
  std::atomic<uint64_t> generation_{0};      // raised when the queued messages are dropped
  SerialQueue queue_;
};

}  // namespace platform
