#include "platform/base/operation_queue.h"

#include <algorithm>

namespace platform {

OperationQueue::OperationQueue(std::string label, size_t max_concurrent) {
  const size_t count = std::max<size_t>(max_concurrent, 1);
  for (size_t i = 0; i < count; ++i) {
    workers_.push_back(std::make_unique<SerialQueue>(label));
    idle_workers_.push_back(count - 1 - i);  // worker 0 is taken first
  }
}

OperationQueue::~OperationQueue() {
  cancelAll();
  // Each worker finishes its running operation and joins before the members it uses go away.
  workers_.clear();
}

void OperationQueue::post(std::function<void()> operation) {
  if (!operation) {
    return;
  }
  size_t worker = 0;
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(operation));
    if (idle_workers_.empty()) {
      return;  // a busy worker takes it when it is free
    }
    worker = idle_workers_.back();
    idle_workers_.pop_back();
  }
  workers_[worker]->post([this, worker] { drain(worker); });
}

size_t OperationQueue::cancelAll() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(pending_);
  }
  return dropped.size();  // destroyed outside the lock: their captures may be anything
}

void OperationQueue::drain(size_t index) {
  for (;;) {
    std::function<void()> operation;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) {
        idle_workers_.push_back(index);
        return;
      }
      operation = std::move(pending_.front());
      pending_.pop_front();
    }
    operation();
  }
}

}  // namespace platform
