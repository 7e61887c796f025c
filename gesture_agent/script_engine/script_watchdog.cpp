#include "gesture_agent/script_engine/script_watchdog.h"

#include <QJSEngine>

namespace gesture {

ScriptWatchdog::ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds limit)
    : thread_([this, &engine, limit] {
        std::unique_lock lock(mutex_);
        if (limit.count() <= 0) {
          done_changed_.wait(lock, [this] { return done_; });
          return;
        }
        if (!done_changed_.wait_for(lock, limit, [this] { return done_; })) {
          // Still under the lock: finish() cannot slip in between.
          fired_ = true;
          engine.setInterrupted(true);  // documented as safe from another thread
        }
      }) {}

bool ScriptWatchdog::finish() {
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  done_changed_.notify_one();
  if (thread_.joinable()) {
    thread_.join();
  }
  return fired_;
}

ScriptWatchdog::~ScriptWatchdog() {
  finish();
}

}  // namespace gesture
