/*
 * Turns JSON messages into indented text and delivers them to a helper's named port from a serial
 * queue. Both entry points serialise the object in the caller's thread, then post deliver(), which
 * looks the port up if none is held, sends the text and makes a second attempt when the port
 * proves invalid. The port found is also published through the raw pointer slot given to the
 * constructor, while port_ keeps the ownership.
 */
#include "trellis/bridges/dock_client_channel.h"

#include <future>

#include "platform/base/log.h"

namespace trellis {
namespace {

const char* resultText(platform::MessagePortResult result) {
  using platform::MessagePortResult;
  switch (result) {
    case MessagePortResult::kSuccess:
      return "Success";
    case MessagePortResult::kSendTimeout:
      return "kCFMessagePortSendTimeout";
    case MessagePortResult::kReceiveTimeout:
      return "kCFMessagePortReceiveTimeout";
    case MessagePortResult::kIsInvalid:
      return "kCFMessagePortIsInvalid";
    case MessagePortResult::kTransportError:
      return "kCFMessagePortTransportError";
    case MessagePortResult::kBecameInvalid:
      return "kCFMessagePortBecameInvalidError";
  }
  return "";
}

// Text that is not UTF-8 never reaches here (the entry points drop it); replacing keeps the dump
// from throwing all the same.
std::string indentedJson(const nlohmann::ordered_json& object) {
  return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

DockClientChannel::DockClientChannel(std::string queue_label,
                                     std::string port_name,
                                     int32_t message_id,
                                     void** exported_port,
                                     DockClientChannelLog log)
    : port_name_(std::move(port_name)),
      message_id_(message_id),
      exported_port_(exported_port),
      log_(std::move(log)),
      queue_(std::move(queue_label)) {}

void DockClientChannel::send(const nlohmann::ordered_json& object) {
  queue_.post([this, data = indentedJson(object)] { deliver(data); });
}

// Returns once deliver() has run for this message, whatever its result. The caller also waits for
// messages queued earlier, and must not itself be a task of this queue, since it would then wait
// for itself.
void DockClientChannel::sendAndWait(const nlohmann::ordered_json& object) {
  std::promise<void> sent;
  std::future<void> done = sent.get_future();
  queue_.post([this, &sent, data = indentedJson(object)] {
    deliver(data);
    sent.set_value();
  });
  done.wait();
}

void DockClientChannel::deliver(const std::string& data) {
  std::lock_guard lock(port_mutex_);
  if (!port_ && !findPort()) {
    platform::logLine(log_.not_started);
    return;
  }
  platform::logLine(log_.send_start);
  const platform::MessagePortResult result = request(data);
  platform::logLine(log_.result_prefix + resultText(result));
  // Only kIsInvalid leads to a second attempt; after a time-out or a transport error the message
  // is given up and the port kept.
  if (result == platform::MessagePortResult::kIsInvalid) {
    // The helper has been restarted: its new port has the same name.
    port_.reset();
    *exported_port_ = nullptr;
    // If this search fails, port_ stays null and the next message begins with a search again.
    if (findPort()) {
      request(data);
    }
  }
  if (!log_.end.empty()) {
    platform::logLine(log_.end);
  }
}

bool DockClientChannel::findPort() {
  port_ = platform::RemoteMessagePort::create(port_name_);
  *exported_port_ = port_.get();
  return port_ != nullptr;
}

platform::MessagePortResult DockClientChannel::request(const std::string& data) {
  return port_->sendRequest(message_id_, data, kSendTimeout, kReceiveTimeout);
}

}  // namespace trellis
