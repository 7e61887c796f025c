#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/base/log_message.h"
#include "platform/base/log_queue.h"

namespace platform {

// Prepares log lines (formats, masks, cuts) and writes them where chooseLogDestination says
// (system log, journal or standard error), or to an installed sink, on a thread of its own: a
// thread that logs only copies its arguments into the queue. Lines keep their order; what is
// queued is written before the process exits.
class LogWriter {
 public:
  using Sink = std::function<void(const std::string& line)>;

  // What the queued lines may hold unless the process chose otherwise; past it lines are
  // dropped (and counted in the log).
  static constexpr size_t kQueueCapacity = 1024 * 1024;

  // setLogQueueCapacity() (log.h): false once the queue is made or below kSmallestQueue.
  static bool setQueueCapacity(size_t bytes);
  static constexpr size_t kSmallestQueue = 4096;

  static LogWriter& instance();
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Queues one call's text, or its format and arguments as copyLogCall() left them.
  void write(LogStage stage, std::string_view data);
  // Waits until every line written before the call has reached its sink or destination.
  void flush();
  // Lines written after the call go to `sink` (none: the destination); returns the previous.
  Sink setSink(Sink sink);

 private:
  explicit LogWriter(size_t capacity);
  // A forked child has the parent's queue but no log thread: it writes its own lines at once
  // and leaves the parent's queued lines alone (the parent writes them).
  static void prepareFork();
  static void afterForkInParent();
  static void afterForkInChild();
  void run();
  void stop();
  // Lines for standard error are gathered in `batch` when one is given, to be written at once.
  void emit(const std::string& line, std::string* batch);

  LogQueue queue_;
  // Held while a line goes to the sink, so that a sink is never called after it is replaced.
  std::mutex sink_mutex_;
  Sink sink_;
  std::thread thread_;
  std::atomic<bool> forked_child_{false};
};

}  // namespace platform
