/*
 * Hands each task to a waiting thread or starts a detached one, which then loops between running a
 * task and waiting for the next, with the queue and idle count under one mutex.
 */
#include "platform/base/reusable_threads.h"

#include <thread>

#include "platform/base/thread_name.h"

namespace platform {

ReusableThreads& ReusableThreads::instance() {
  static auto* threads = new ReusableThreads;  // never destroyed: idle threads wait on it
  return *threads;
}

void ReusableThreads::run(const std::string& label, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (idle_ > 0) {
      // Claimed here, not on waking, so that a second caller cannot count on the same thread.
      --idle_;
      handed_over_.push_back({label, std::move(task)});
      wake_.notify_one();
      return;
    }
  }
  std::thread([this, first = Task{label, std::move(task)}]() mutable {
    work(std::move(first));
  }).detach();
}

size_t ReusableThreads::idleCount() {
  std::lock_guard lock(mutex_);
  return idle_;
}

void ReusableThreads::work(Task task) {
  for (;;) {
    nameCurrentThread(task.label);
    task.run();
    task = {};  // what the task holds goes before the wait
    std::unique_lock lock(mutex_);
    ++idle_;
    // The queue is checked once more at the timeout, so a task handed over just then still runs.
    if (!wake_.wait_for(lock, kLinger, [this] { return !handed_over_.empty(); })) {
      --idle_;
      return;
    }
    task = std::move(handed_over_.front());
    handed_over_.pop_front();
  }
}

}  // namespace platform
