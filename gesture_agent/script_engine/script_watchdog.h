#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

namespace gesture {

// Interrupts a script engine that is still busy when the time limit runs out (a limit of zero or
// less: never). It watches from a thread of its own: the engine's thread is the one running the
// script. Watching ends when the watchdog goes.
class ScriptWatchdog {
 public:
  ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds limit);
  ~ScriptWatchdog();
  ScriptWatchdog(const ScriptWatchdog&) = delete;
  ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

  // Ends the watch (the script has returned); true when the limit ran out first and the engine
  // was interrupted. After this the engine is left alone.
  bool finish();

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::atomic<bool> fired_ = false;
  std::thread thread_;
};

}  // namespace gesture
