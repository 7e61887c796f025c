/*
 * Produces a response body one piece per send call. Each call first compares the bytes already
 * sent with the fault limits, then sizes a piece, waits until it is due and copies it from
 * GeneratedFile into the sink. The count in sent_ carries the state from call to call.
 */
#include "tools/service/paced_sender.h"

#include <algorithm>
#include <thread>

#include "tools/service/event_output.h"
#include "tools/service/generated_file.h"

namespace {

constexpr size_t kPieceLength = 256 * 1024;
// Small pieces keep a throttled body smooth enough to watch a percentage move.
constexpr size_t kThrottledPieceLength = 4 * 1024;

}  // namespace

PacedSender::PacedSender(const ServiceOptions& options, bool with_faults)
    : bytes_per_second_(options.number("throttle", 0)),
      drop_after_(with_faults ? options.number("drop-after", -1) : -1),
      stall_after_(with_faults ? options.number("stall-after", -1) : -1),
      stall_time_(options.number("stall-ms", 600000)),
      started_(std::chrono::steady_clock::now()) {}

bool PacedSender::send(size_t offset, size_t length, httplib::DataSink& sink) {
  // The limits count bytes of this response, not file offsets, so a range starting at 50000 still
  // gets its first 30000 bytes under a limit of 30000.
  if (drop_after_ >= 0 && sent_ >= drop_after_) {
    printEvent({{"fault", "drop"}, {"after", sent_}});
    return false;  // the server closes the connection
  }
  if (stall_after_ >= 0 && sent_ >= stall_after_) {
    printEvent({{"fault", "stall"}, {"after", sent_}});
    holdStalled(sink);
    return false;
  }
  size_t n = std::min(length, bytes_per_second_ > 0 ? kThrottledPieceLength : kPieceLength);
  // Trims the piece to end exactly on a limit. The checks above guarantee limit > sent_, so the
  // difference is positive.
  for (int64_t limit : {drop_after_, stall_after_}) {
    if (limit >= 0) {
      n = std::min(n, static_cast<size_t>(limit - sent_));
    }
  }
  if (bytes_per_second_ > 0) {
    // Due times count from the start, so delays do not add up: at 4096 bytes per second the second
    // full piece is due after 2 s.
    const auto due = started_ + std::chrono::microseconds((sent_ + static_cast<int64_t>(n)) *
                                                          1000000 / bytes_per_second_);
    std::this_thread::sleep_until(due);
  }
  piece_.resize(n);
  GeneratedFile::copy(offset, piece_.data(), n);
  if (!sink.write(piece_.data(), n)) {
    return false;
  }
  sent_ += static_cast<int64_t>(n);
  return true;
}

void PacedSender::holdStalled(httplib::DataSink& sink) const {
  const auto until = std::chrono::steady_clock::now() + stall_time_;
  // Polls so that a client that leaves ends the stall early.
  while (std::chrono::steady_clock::now() < until && sink.is_writable()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}
