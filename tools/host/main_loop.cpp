#include "tools/host/main_loop.h"

#include <glib.h>

#include <future>

#include "platform/base/main_thread.h"

namespace main_loop {
namespace {

GMainLoop* loop() {
  static GMainLoop* instance = g_main_loop_new(g_main_context_default(), FALSE);
  return instance;
}

}  // namespace

void run() {
  g_main_loop_run(loop());
}

void quit() {
  g_main_loop_quit(loop());
}

void runAndWait(const std::function<void()>& task) {
  // Through the platform's main queue rather than g_main_context_invoke: the task and what it
  // captures are handed over under the queue's own lock, which ThreadSanitizer sees (GLib's
  // it does not).
  std::promise<void> done;
  platform::postToMain([&] {
    task();
    done.set_value();
  });
  done.get_future().wait();
}

}  // namespace main_loop
