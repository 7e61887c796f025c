#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/curl_request.h"
#include "platform/net/transfer_body_sink.h"
#include "platform/net/transfer_delegate.h"

namespace platform::net {

// The state one Transfer shares with the I/O thread: the configured request and the events it
// produced that the main thread has not delivered yet. The I/O thread fills the queue from
// libcurl's callbacks (or writes the body to the sink); the main thread drains it into the
// delegate unless cancelled.
class TransferJob : public std::enable_shared_from_this<TransferJob> {
 public:
  TransferJob(const HttpRequest& request,
              TransferDelegate* delegate,
              std::shared_ptr<TransferBodySink> body_sink);
  TransferJob(const TransferJob&) = delete;
  TransferJob& operator=(const TransferJob&) = delete;

  CURL* handle() const { return request_.handle(); }

  // I/O thread: the transfer ended with `code`.
  void finish(CURLcode code);
  // I/O thread: the event queue was drained; a paused body may flow again.
  bool takeResumeRequest();

  // Main thread.
  void cancel();
  bool cancelled() const { return cancelled_.load(); }

 private:
  enum class End { kNone, kComplete, kFailure };

  static size_t onHeaderLine(char* data, size_t size, size_t count, void* self);
  static size_t onBody(char* data, size_t size, size_t count, void* self);
  // I/O thread.
  size_t queueBody(std::string_view bytes);
  size_t writeBodyToSink(std::string_view bytes);

  // I/O thread, with mutex_ held.
  bool withinLimit(size_t length);
  void countReceived(size_t length);
  void queueResponseOnce();
  void postDelivery();
  // Main thread.
  void deliver();

  CurlRequest request_;
  TransferDelegate* const delegate_;  // touched on the main thread only, never after cancel
  const std::shared_ptr<TransferBodySink> body_sink_;  // written on the I/O thread only
  std::atomic<bool> cancelled_{false};

  // What the I/O thread produced and the main thread has not delivered yet. It is always
  // delivered in this order (the response, the body bytes, the end), which is the order in which
  // libcurl produces it.
  std::mutex mutex_;
  std::optional<TransferResponse> pending_response_;
  std::string pending_body_;
  End pending_end_ = End::kNone;
  TransferFailure failure_;
  const size_t request_limit_;  // the body's limit, 0 for none
  // Guarded by mutex_ like the pending body.
  size_t received_bytes_ = 0;
  bool body_limit_exceeded_ = false;
  bool sink_failed_ = false;
  // Bytes the sink took that the main thread has not heard of yet.
  bool written_unreported_ = false;
  bool delivery_posted_ = false;
  bool response_queued_ = false;
  bool paused_ = false;
  bool resume_requested_ = false;

  // Main thread: the body being delivered. It trades places with pending_body_ on every
  // delivery, so both keep their capacity and a long download allocates no more memory.
  std::string delivering_body_;
};

}  // namespace platform::net
