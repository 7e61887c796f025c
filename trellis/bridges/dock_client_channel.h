#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/base/serial_queue.h"
#include "platform/ipc/message_port_result.h"
#include "platform/ipc/remote_message_port.h"

namespace trellis {

// The log lines of one helper's channel, which differ between the helpers.
struct DockClientChannelLog {
  std::string not_started;    // no helper listens under the port name
  std::string send_start;     // just before the request goes out
  std::string result_prefix;  // before "Success", "kCFMessagePortSendTimeout" and the others
  std::string end;            // after the request; empty for none
};

// The library's sending side towards one helper application's port. The helper's port is found
// by name on the first send and kept; after the helper restarted, the kept port answers "invalid"
// and is found again, and the message sent once more. Requests run one at a time on a queue of
// their own, so that a helper that does not take its messages (5-second time-outs) never holds
// the main thread; they go out in the order given.
class DockClientChannel {
 public:
  DockClientChannel(std::string queue_label,
                    std::string port_name,
                    int32_t message_id,
                    void** exported_port,
                    DockClientChannelLog log);
  DockClientChannel(const DockClientChannel&) = delete;
  DockClientChannel& operator=(const DockClientChannel&) = delete;

  // Queues the object, as indented UTF-8 JSON, and returns at once.
  void send(const nlohmann::ordered_json& object);
  // Queues it and waits until it has gone out (or failed): for the end of the process.
  void sendAndWait(const nlohmann::ordered_json& object);

  static constexpr double kSendTimeout = 5.0;
  static constexpr double kReceiveTimeout = 5.0;

 private:
  void deliver(const std::string& data);
  bool findPort();
  platform::MessagePortResult request(const std::string& data);

  const std::string port_name_;
  const int32_t message_id_;
  void** const exported_port_;
  const DockClientChannelLog log_;
  std::mutex port_mutex_;  // the port is used on the queue, and dropped there
  std::unique_ptr<platform::RemoteMessagePort> port_;
  platform::SerialQueue queue_;
};

}  // namespace trellis
