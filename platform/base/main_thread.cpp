#include "platform/base/main_thread.h"

#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {

// One idle source drains the queue, so FIFO order holds regardless of how GLib orders sources.
class MainQueue {
 public:
  static MainQueue& instance() {
    static MainQueue* queue = new MainQueue;  // never destroyed: tasks may be posted at exit
    return *queue;
  }

  void post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (!scheduled_) {
      scheduled_ = true;
      GSource* source = g_idle_source_new();
      g_source_set_priority(source, G_PRIORITY_DEFAULT);
      // The drain finds the queue through instance(), not through GLib's user data: the queue
      // may be made on a host thread, and its construction is ordered before the main thread's
      // use by the static's guard, which ThreadSanitizer sees (GLib's own locks it does not).
      g_source_set_callback(source, &MainQueue::drain, nullptr, nullptr);
      g_source_set_name(source, "platform::postToMain");
      g_source_attach(source, g_main_context_default());
      g_source_unref(source);
    }
  }

 private:
  static gboolean drain(gpointer) {
    markMainThread();  // known from now on, also between the loop's iterations
    MainQueue* queue = &instance();
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(queue->mutex_);
      batch.swap(queue->tasks_);
    }
    for (auto& task : batch) {
      task();
    }
    std::lock_guard lock(queue->mutex_);
    if (!queue->tasks_.empty()) {
      return G_SOURCE_CONTINUE;
    }
    queue->scheduled_ = false;
    return G_SOURCE_REMOVE;
  }

  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool scheduled_ = false;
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
