/*
 * A worker thread takes tasks from a deque guarded by a mutex: posting appends and wakes it, and
 * it runs each task with the lock released, so a task may post to its own queue. The stop flag set
 * by the destructor ends the loop only once the deque is empty.
 */
#include "platform/base/serial_queue.h"

#include "platform/base/reusable_threads.h"
#include "platform/base/thread_name.h"

namespace platform {
SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {
  thread_ = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void SerialQueue::post(std::function<void()> task) {
  if (!task) {
    return;
  }
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void SerialQueue::run() {
  nameCurrentThread(label_);
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Waking with no task means stopping, as the wait ends for nothing else.
      if (tasks_.empty()) {
        return;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
  }
}

void SerialQueue::runOnce(const std::string& label, std::function<void()> task) {
  if (task) {
    ReusableThreads::instance().run(label, std::move(task));
  }
}

}  // namespace platform
