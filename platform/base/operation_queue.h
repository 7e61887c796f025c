#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/serial_queue.h"

namespace platform {

// Runs posted operations oldest first on at most `max_concurrent` named worker threads.
// Operations that have not started can be cancelled; a running one always finishes.
// Destruction cancels what has not started and waits for what is running.
class OperationQueue {
 public:
  OperationQueue(std::string label, size_t max_concurrent);
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  void post(std::function<void()> operation);
  // Drops every operation that has not started; returns how many were dropped.
  size_t cancelAll();

 private:
  // Runs pending operations on worker `index` until none is left.
  void drain(size_t index);

  std::mutex mutex_;
  std::deque<std::function<void()>> pending_;
  std::vector<size_t> idle_workers_;
  std::vector<std::unique_ptr<SerialQueue>> workers_;
};

}  // namespace platform
