#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

// One named worker thread that runs posted tasks one at a time, in posting order.
// Destruction finishes the tasks already posted, then joins the thread.
class SerialQueue {
 public:
  explicit SerialQueue(std::string label);
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  void post(std::function<void()> task);

  // Runs `task` on a queue of its own named `label`, released when the task has finished: a
  // thread no other task uses meanwhile (one that ran an earlier task, when one is idle).
  static void runOnce(const std::string& label, std::function<void()> task);

 private:
  void run();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace platform
