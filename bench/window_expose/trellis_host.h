#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/child_process.h"

// One browser stand-in process (window_expose_host) with libTrellis loaded; its calls are
// made from its host thread while its main thread iterates a GLib main loop. The library's log
// lines (its error output) stay with the process's other output, off the benchmark's table.
class TrellisHost {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts the host and waits until the library is loaded.
  TrellisHost(const std::string& host_program, const std::string& library);

  bool isReady() const { return ready_; }
  // Sends one call line (see window_expose_host.cpp) and returns when the call was made, on
  // CLOCK_MONOTONIC; nothing when the host did not make it.
  std::optional<Clock::time_point> call(const std::string& line);
  // The longest the library held the host's main loop since the last asking, in milliseconds.
  std::optional<double> longestHold();

 private:
  test_support::ChildProcess process_;
  bool ready_ = false;
};
