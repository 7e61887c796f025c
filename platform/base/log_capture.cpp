/*
 * Swaps its own sink in for the current one, gathers what that receives under a mutex, and
 * reinstates the former sink on destruction.
 */
#include "platform/base/log_capture.h"

#include <algorithm>

namespace platform {

LogCapture::LogCapture() {
  previous_ = setLogSink([this](const std::string& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  setLogSink(std::move(previous_));
}

std::vector<std::string> LogCapture::lines() const {
  // Flushing precedes locking because the sink takes this mutex too: waiting with it held would
  // block the awaited lines.
  flushLog();
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(const std::string& fragment) const {
  return count(fragment) > 0;
}

size_t LogCapture::count(const std::string& fragment) const {
  flushLog();
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& line) {
    return line.find(fragment) != std::string::npos;
  }));
}

void LogCapture::clear() {
  flushLog();
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace platform
