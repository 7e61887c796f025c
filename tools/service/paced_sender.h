#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "tools/service/service_options.h"

// Sends one response body from a generated file, the way a troubled network would if asked:
// paced to a rate, cut off or stalled after some bytes. One object per response.
class PacedSender {
 public:
  // Reads "--throttle BYTES_PER_SECOND", "--drop-after BYTES", "--stall-after BYTES" and
  // "--stall-ms MS" (how long a stall holds the connection; ten minutes by default). Without
  // `with_faults` the body is only paced: neither dropped nor stalled.
  PacedSender(const ServiceOptions& options, bool with_faults);

  // A content provider step: sends the next piece of [offset, offset + length).
  bool send(size_t offset, size_t length, httplib::DataSink& sink);

 private:
  void holdStalled(httplib::DataSink& sink) const;

  int64_t bytes_per_second_;
  int64_t drop_after_;
  int64_t stall_after_;
  std::chrono::milliseconds stall_time_;
  int64_t sent_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::vector<char> piece_;
};
