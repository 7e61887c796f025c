#pragma once

#include <functional>

namespace platform {

// Tells once when one process ends, without polling: it waits on a pidfd of the process from the
// default GLib main context. Where the kernel offers no pidfd, the process is looked at once a
// second. A process that is gone already when the watcher is made counts as ended at once.
class ProcessExitWatcher {
 public:
  // `ended` runs on the main context, at most once; it may destroy the watcher.
  ProcessExitWatcher(int pid, std::function<void()> ended);
  ~ProcessExitWatcher();
  ProcessExitWatcher(const ProcessExitWatcher&) = delete;
  ProcessExitWatcher& operator=(const ProcessExitWatcher&) = delete;

  int pid() const { return pid_; }

 private:
  static int onReadable(int fd, unsigned int condition, void* self);
  static int onTick(void* self);
  static int onGoneAlready(void* self);
  void report();

  int pid_;
  std::function<void()> ended_;
  int pidfd_ = -1;
  unsigned long long start_time_ = 0;
  unsigned int source_id_ = 0;
};

}  // namespace platform
