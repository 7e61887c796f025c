#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// Writes finished log lines where chooseLogDestination says (system log, journal or standard
// error) on a thread of its own, so that a thread that logs never waits for the system log. Lines
// keep their order; what is queued is written before the process exits.
class LogWriter {
 public:
  static LogWriter& instance();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  void write(std::string line);

 private:
  LogWriter();
  void run();
  void stop();
  static void writeNow(const std::string& line);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::string> lines_;
  bool stopping_ = false;
  // The writer sleeps until a line comes: nothing was queued when it last looked.
  bool idle_ = false;
  std::thread thread_;
};

}  // namespace platform
