#include "platform/base/main_thread.h"

#include <glib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// One source, attached once, drains the queue, so FIFO order holds regardless of how GLib
// orders sources. Posting only takes a lock and appends: the source's own descriptor is written
// only while the main thread waits in poll, as GLib itself wakes a context only then, because
// waking another thread is the dearest part of a post by far.
class MainQueue {
 public:
  static MainQueue& instance() {
    static MainQueue* queue = new MainQueue;  // never destroyed: tasks may be posted at exit
    return *queue;
  }

  void post(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    // Sequentially consistent with the main thread's "about to poll, then look at the queue"
    // in prepare(): either it sees this task, or this sees it polling.
    pending_.store(true);
    if (polling_.load() && !wake_written_.exchange(true)) {
      wake();
    }
  }

 private:
  MainQueue() : wake_fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    static GSourceFuncs funcs = {
        &MainQueue::prepare, &MainQueue::check, &MainQueue::dispatch, nullptr, nullptr, nullptr};
    GSource* source = g_source_new(&funcs, sizeof(GSource));
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_name(source, "platform::postToMain");
    if (wake_fd_ >= 0) {
      g_source_add_unix_fd(source, wake_fd_, G_IO_IN);
    }
    // The callbacks find the queue through instance(), not through the source: the queue may be
    // made on a host thread, and its construction is ordered before the main thread's use by the
    // static's guard, which ThreadSanitizer sees (GLib's own locks it does not).
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
  }

  // Without a descriptor of its own (the process has none left), the context's own wake-up.
  void wake() {
    if (wake_fd_ < 0) {
      g_main_context_wakeup(g_main_context_default());
      return;
    }
    const uint64_t one = 1;
    while (::write(wake_fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }

  void consumeWake() {
    if (wake_written_.exchange(false) && wake_fd_ >= 0) {
      uint64_t count;
      while (::read(wake_fd_, &count, sizeof count) < 0 && errno == EINTR) {
      }
    }
  }

  static gboolean prepare(GSource*, gint* timeout) {
    MainQueue& queue = instance();
    *timeout = -1;
    queue.polling_.store(true);
    return queue.pending_.load();
  }

  static gboolean check(GSource*) {
    MainQueue& queue = instance();
    queue.polling_.store(false);
    return queue.pending_.load();
  }

  static gboolean dispatch(GSource*, GSourceFunc, gpointer) {
    markMainThread();  // known from now on, also between the loop's iterations
    MainQueue& queue = instance();
    queue.polling_.store(false);
    queue.consumeWake();
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(queue.mutex_);
      batch.swap(queue.tasks_);
      queue.pending_.store(false);
    }
    for (auto& task : batch) {
      task();
    }
    return G_SOURCE_CONTINUE;
  }

  const int wake_fd_;  // -1: none could be made
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  std::atomic<bool> pending_{false};
  std::atomic<bool> polling_{false};
  std::atomic<bool> wake_written_{false};
};

std::atomic<std::thread::id> marked_main_thread{};

}  // namespace

void postToMain(std::function<void()> task) {
  if (task) {
    MainQueue::instance().post(std::move(task));
  }
}

bool isMainThread() {
  if (g_main_context_is_owner(g_main_context_default())) {
    return true;
  }
  const std::thread::id marked = marked_main_thread.load();
  if (marked != std::thread::id()) {
    return marked == std::this_thread::get_id();
  }
  // Before any loop has run: the process's first thread, where hosts run their loops.
  return ::gettid() == ::getpid();
}

void markMainThread() {
  marked_main_thread.store(std::this_thread::get_id());
}

void assertMainThread(const char* file, int line, const char* function) {
  if (!isMainThread()) {
    std::fprintf(stderr, "%s:%d: %s runs off the main thread\n", file, line, function);
    std::abort();
  }
}

bool runMainLoopUntil(const std::function<bool()>& done, int timeout_ms) {
  markMainThread();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  GMainContext* context = g_main_context_default();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return done();
    }
    // Non-blocking iterations with a short sleep keep the deadline exact without a timer source.
    if (!g_main_context_iteration(context, FALSE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

}  // namespace platform
