/*
 * Talks to the host process in lines of text: each request marks how many lines have come so far,
 * writes its own line, and waits for an answer with the matching prefix after that mark. The
 * constructor must first see "ready".
 */
#include "bench/window_expose/trellis_host.h"

#include <cstdlib>

namespace {

constexpr auto kAnswerWait = std::chrono::seconds(10);
constexpr char kCalled[] = "called ";
constexpr char kHold[] = "hold ";

}  // namespace

TrellisHost::TrellisHost(const std::string& host_program, const std::string& library)
    : process_(host_program, {library}, {}, true) {
  // A process that did not start is not waited for.
  ready_ =
      process_.started() &&
      !process_.waitForLine([](const std::string& line) { return line == "ready"; }, kAnswerWait)
           .empty();
}

std::optional<TrellisHost::Clock::time_point> TrellisHost::call(const std::string& line) {
  // Counted before writing, so that an earlier call's answer is not taken for this one's.
  const size_t from = process_.lineCount();
  process_.writeLine(line);
  const std::string answer = process_.waitForLine(
      [](const std::string& text) { return text.rfind(kCalled, 0) == 0; }, kAnswerWait, from);
  if (answer.empty()) {
    return std::nullopt;
  }
  // Both processes read the same CLOCK_MONOTONIC, which steady_clock is on Linux.
  const long long nanos = std::atoll(answer.c_str() + sizeof(kCalled) - 1);
  return Clock::time_point(std::chrono::nanoseconds(nanos));
}

std::optional<double> TrellisHost::longestHold() {
  const size_t from = process_.lineCount();
  process_.writeLine("hold");
  const std::string answer = process_.waitForLine(
      [](const std::string& text) { return text.rfind(kHold, 0) == 0; }, kAnswerWait, from);
  if (answer.empty()) {
    return std::nullopt;
  }
  // sizeof counts the closing NUL, hence 6 - 1 = 5: "hold 2.500" is read from "2.500".
  return std::atof(answer.c_str() + sizeof(kHold) - 1);
}
