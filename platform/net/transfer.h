#pragma once

#include <memory>

#include "platform/net/http_request.h"
#include "platform/net/transfer_body_sink.h"
#include "platform/net/transfer_delegate.h"

namespace platform::net {

class TransferJob;

// An asynchronous HTTP request whose events reach its delegate on the main thread. The network
// work runs on one shared I/O thread; a body kept in memory is held back by a slow main thread
// instead of queueing without bound, a body sink's is not. Created, started, cancelled and
// destroyed on the main thread; the delegate must outlive the Transfer or cancel it first.
class Transfer {
 public:
  // With a `body_sink` the body is written to it on the I/O thread and the delegate hears how
  // much was written instead of receiving the bytes.
  Transfer(const HttpRequest& request,
           TransferDelegate* delegate,
           std::shared_ptr<TransferBodySink> body_sink = nullptr);
  // Cancels: no event reaches the delegate once the Transfer is gone.
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Begins the request; returns at once. A second call does nothing.
  void start();
  // Stops the request. No further event is delivered, even one already on its way.
  void cancel();

 private:
  std::shared_ptr<TransferJob> job_;
  bool started_ = false;
};

}  // namespace platform::net
