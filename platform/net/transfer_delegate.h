#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// The head of the answer a Transfer received.
struct TransferResponse {
  long status = 0;
  // Length of the body the server announced, or -1 when it announced none.
  long long expected_length = -1;
};

// Receives the events of one Transfer, on the main thread, in this order: the response once, the
// body in chunks, then either completion or failure. Nothing arrives after Transfer::cancel.
class TransferDelegate {
 public:
  virtual void onTransferResponse(const TransferResponse& response) = 0;
  virtual void onTransferData(std::string_view chunk) = 0;
  virtual void onTransferComplete() = 0;
  // The network failed or went silent; a failure may follow a response and some data.
  virtual void onTransferFailure(const std::string& reason) = 0;

 protected:
  virtual ~TransferDelegate() = default;
};

}  // namespace platform::net
