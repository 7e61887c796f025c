/*
 * Waits for the end of one process and then calls a handler from the GLib main context. The
 * constructor picks one of three sources: an idle call for a process already gone, a watch on the
 * pidfd, or a timer that compares start times. Each leads to report(), which gives up the source
 * and runs the handler.
 */
#include "platform/desktop/process_exit_watcher.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/desktop/process_info.h"

namespace platform {
namespace {

constexpr guint kFallbackIntervalMs = 1000;

int openPidfd(int pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

}  // namespace

ProcessExitWatcher::ProcessExitWatcher(int pid, std::function<void()> ended)
    : pid_(pid), ended_(std::move(ended)) {
  // Read before the pidfd is opened and compared again afterwards: if the pid passed to another
  // process in between, the times differ and the watched process counts as gone.
  start_time_ = pid > 0 ? processStartTime(pid) : 0;
  if (pid > 0) {
    pidfd_ = openPidfd(pid);
  }
  // Checked after the pidfd is open: a process that ends from here on makes the pidfd readable.
  const bool alive = start_time_ != 0 && processStartTime(pid) == start_time_;
  if (!alive) {
    // Deferred to the main context, so the handler never runs while the constructor is still at
    // work.
    source_id_ = g_idle_add(reinterpret_cast<GSourceFunc>(&onGoneAlready), this);
  } else if (pidfd_ >= 0) {
    source_id_ =
        g_unix_fd_add(pidfd_, G_IO_IN, reinterpret_cast<GUnixFDSourceFunc>(&onReadable), this);
  } else {
    source_id_ = g_timeout_add(kFallbackIntervalMs, reinterpret_cast<GSourceFunc>(&onTick), this);
  }
}

ProcessExitWatcher::~ProcessExitWatcher() {
  if (source_id_ != 0) {
    g_source_remove(source_id_);
  }
  if (pidfd_ >= 0) {
    close(pidfd_);
  }
}

int ProcessExitWatcher::onReadable(int, unsigned int, void* self) {
  static_cast<ProcessExitWatcher*>(self)->report();
  return G_SOURCE_REMOVE;
}

int ProcessExitWatcher::onTick(void* self) {
  auto* watcher = static_cast<ProcessExitWatcher*>(self);
  // A zombie or a vanished process reads as 0 and a reused pid has another start time, so both end
  // the wait.
  if (processStartTime(watcher->pid_) == watcher->start_time_) {
    return G_SOURCE_CONTINUE;
  }
  watcher->report();
  return G_SOURCE_REMOVE;
}

int ProcessExitWatcher::onGoneAlready(void* self) {
  static_cast<ProcessExitWatcher*>(self)->report();
  return G_SOURCE_REMOVE;
}

void ProcessExitWatcher::report() {
  // Cleared before the handler runs, or a destructor called from it would remove the source a
  // second time.
  source_id_ = 0;  // the source ends with this dispatch
  // The callback may destroy the watcher: nothing of it is touched afterwards.
  const std::function<void()> ended = std::move(ended_);
  if (ended) {
    ended();
  }
}

}  // namespace platform
