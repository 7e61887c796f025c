#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/base/log.h"

namespace platform {

// Collects every log line while it exists; tests read what the system wrote. Each reading
// first waits for the lines logged before it (they are written on the log thread).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(const std::string& fragment) const;
  size_t count(const std::string& fragment) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace platform
