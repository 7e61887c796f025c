/*
 * Sends JSON messages to a named port from a serial queue, so that slow requests stay off the
 * caller's thread. Public calls serialise the object and pass through post, which stamps the task
 * with the current generation_; deliver then finds the port if needed and makes the request.
 * Raising generation_ is what cancels tasks that have not started.
 */
#include "platform/ipc/message_port_channel.h"

#include <future>
#include <memory>

#include "platform/base/log.h"

namespace platform {
namespace {

// Text that is not UTF-8 is replaced rather than let the dump throw.
std::string indentedJson(const nlohmann::ordered_json& object) {
  return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

MessagePortChannel::MessagePortChannel(std::string queue_label,
                                       std::string port_name,
                                       int32_t message_id,
                                       void** exported_port,
                                       MessagePortChannelLog log)
    : port_name_(std::move(port_name)),
      message_id_(message_id),
      exported_port_(exported_port),
      log_(std::move(log)),
      queue_(std::move(queue_label)) {}

void MessagePortChannel::send(const nlohmann::ordered_json& object) {
  // Serialised here on the caller's thread, so the object may change or go away as soon as the
  // call returns.
  post([this, data = indentedJson(object)] { deliver(data); }, false);
}

void MessagePortChannel::sendAndWait(const nlohmann::ordered_json& object) {
  // Raised before posting, so this message carries the new number and is not dropped with the
  // older ones.
  ++generation_;
  post([this, data = indentedJson(object)] { deliver(data); }, true);
}

void MessagePortChannel::finish() {
  ++generation_;
  post([] {}, true);
}

void MessagePortChannel::post(std::function<void()> task, bool wait) {
  const uint64_t generation = generation_.load();
  // Shared because std::function must be copyable and a promise is not.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  queue_.post([this, generation, done, task = std::move(task)] {
    // With three tasks stamped 0, finish raises the number to 1: those not yet started skip their
    // work but still fulfil their promise, and the empty task stamped 1 ends the wait.
    if (generation == generation_.load()) {
      task();
    }
    done->set_value();
  });
  if (wait) {
    finished.wait();
  }
}

void MessagePortChannel::deliver(const std::string& data) {
  if (!port_ && !findPort()) {
    logLine(log_.not_started);
    return;
  }
  logLine(log_.send_start);
  const MessagePortResult result = request(data);
  logLine(log_.result_prefix + messagePortResultName(result));
  if (result == MessagePortResult::kIsInvalid) {
    // The listener has been replaced: its successor has the same name.
    port_.reset();
    if (findPort()) {
      // The single retry; its result is neither logged nor acted on.
      request(data);
    }
  }
  if (!log_.end.empty()) {
    logLine(log_.end);
  }
}

bool MessagePortChannel::findPort() {
  port_ = RemoteMessagePort::create(port_name_);
  if (exported_port_) {
    *exported_port_ = port_.get();
  }
  return port_ != nullptr;
}

MessagePortResult MessagePortChannel::request(const std::string& data) {
  return port_->sendRequest(message_id_, data, kSendTimeout, kReceiveTimeout);
}

}  // namespace platform
