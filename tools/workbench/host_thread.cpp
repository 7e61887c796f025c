/*
 * Closures queued under a mutex pass to one worker thread, which sleeps on a condition variable
 * and runs them from the front.
 */
#include "tools/workbench/host_thread.h"

namespace workbench {

HostThread::HostThread() : thread_([this] { run(); }) {}

HostThread::~HostThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void HostThread::post(std::function<void()> call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  wake_.notify_one();
}

void HostThread::run() {
  for (;;) {
    std::function<void()> call;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !calls_.empty(); });
      // Stopping counts only once the queue is empty, so calls already posted still run before the
      // join.
      if (calls_.empty()) {
        return;
      }
      call = std::move(calls_.front());
      calls_.pop_front();
    }
    // Runs unlocked, so a call may itself post another.
    call();
  }
}

}  // namespace workbench
