#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/main_thread.h"
#include "platform/net/transfer_body_sink.h"

namespace platform::net {

// A body sink for tests: keeps the body it is given and notes whether any of it came on the main
// thread. Refuses the write that would take it past `refuse_past` bytes, as a full disk would.
class KeepingBodySink : public TransferBodySink {
 public:
  explicit KeepingBodySink(size_t refuse_past = SIZE_MAX) : refuse_past_(refuse_past) {}

  bool write(std::string_view bytes) override {
    std::lock_guard lock(mutex_);
    written_on_main_thread_ = written_on_main_thread_ || isMainThread();
    if (kept_.size() + bytes.size() > refuse_past_) {
      return false;
    }
    kept_.append(bytes);
    return true;
  }
  std::string failureReason() const override { return "no room (test)"; }

  size_t size() {
    std::lock_guard lock(mutex_);
    return kept_.size();
  }
  std::string kept() {
    std::lock_guard lock(mutex_);
    return kept_;
  }
  bool writtenOnMainThread() {
    std::lock_guard lock(mutex_);
    return written_on_main_thread_;
  }

 private:
  const size_t refuse_past_;
  std::mutex mutex_;
  std::string kept_;
  bool written_on_main_thread_ = false;
};

}  // namespace platform::net
