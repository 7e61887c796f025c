#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::net {

// The head of the answer a Transfer received.
struct TransferResponse {
  long status = 0;
  // Length of the body the server announced, or -1 when it announced none.
  long long expected_length = -1;
};

// Why a Transfer failed.
struct TransferFailure {
  enum class Cause {
    kNetwork,    // the network failed or went silent
    kBodyLimit,  // the body passed the request's limit
    kSink,       // the body sink refused bytes
  };
  Cause cause = Cause::kNetwork;
  std::string reason;
};

// Receives the events of one Transfer, on the main thread, in this order: the response once, the
// body in chunks (or, with a body sink, how much of it the sink has taken), then either
// completion or failure. Nothing arrives after Transfer::cancel.
class TransferDelegate {
 public:
  virtual void onTransferResponse(const TransferResponse& response) = 0;
  // Without a body sink.
  virtual void onTransferData(std::string_view chunk) = 0;
  // With a body sink: the body bytes it has taken so far. One call stands for every write since
  // the previous one, so a main thread that falls behind gets fewer calls, not later ones.
  virtual void onTransferWritten(uint64_t total_bytes) = 0;
  virtual void onTransferComplete() = 0;
  // A failure may follow a response and some data.
  virtual void onTransferFailure(const TransferFailure& failure) = 0;

 protected:
  virtual ~TransferDelegate() = default;
};

}  // namespace platform::net
