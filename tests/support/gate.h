#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace test_support {

// Holds the threads that pass it until it opens; tests use it to keep workers busy. Waits are
// bounded, so that a fault shows as a failed test rather than a hung one.
class Gate {
 public:
  void pass() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    ++waiting_;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
    --waiting_;
    changed_.notify_all();
  }
  // True once `count` threads have come to the gate, whether or not they still wait.
  bool waitForArrived(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return arrived_ >= count; });
  }
  // True once exactly `count` threads wait at the gate.
  bool waitForWaiting(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return waiting_ == count; });
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int arrived_ = 0;
  int waiting_ = 0;
  bool open_ = false;
};

}  // namespace test_support
