#pragma once

#include <string>
#include <string_view>

namespace platform::net {

// Where a Transfer's body goes instead of to the main thread: it is written on the I/O thread as
// libcurl hands it over, so that neither a busy main thread nor the size of the body holds any
// of it in memory. Shared with the Transfer, which lets go of it once the I/O thread is done.
class TransferBodySink {
 public:
  virtual ~TransferBodySink() = default;

  // I/O thread, in order. False ends the transfer in failure, for failureReason().
  virtual bool write(std::string_view bytes) = 0;
  // Why the last write failed.
  virtual std::string failureReason() const = 0;
};

}  // namespace platform::net
