#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace platform {

// Threads for one-off tasks that wait a while for the next task before they end, as a dispatch
// queue's workers do: a task posted soon after another runs on a thread that exists already,
// with the memory its allocator arena already holds (decoding a large picture into fresh pages
// costs milliseconds of page faults), instead of on a new one. A task never shares its thread
// with another task while it runs. Any thread; the pool lives as long as the process.
class ReusableThreads {
 public:
  static ReusableThreads& instance();

  // Runs `task` on an idle thread, or on a new one when none is idle, named `label`.
  void run(const std::string& label, std::function<void()> task);

  // Threads waiting for a task now.
  size_t idleCount();

  // How long a thread waits for its next task.
  static constexpr std::chrono::seconds kLinger{30};

 private:
  struct Task {
    std::string label;
    std::function<void()> run;
  };

  ReusableThreads() = default;
  void work(Task task);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> handed_over_;  // taken by idle threads
  size_t idle_ = 0;               // threads waiting, less the tasks handed to them
};

}  // namespace platform
