/*
 * Owns the one GLib loop of the process, which run() blocks on until quit() ends it, and lets
 * another thread hand it work.
 */
#include "tools/host/main_loop.h"

#include <glib.h>

#include <future>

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
  std::promise<void> done;
  // The job is on the heap and frees itself after running, while the promise stays on this stack,
  // kept alive by the wait below.
  auto* job = new std::pair<std::function<void()>, std::promise<void>*>(task, &done);
  g_main_context_invoke(
      g_main_context_default(),
      [](gpointer data) -> gboolean {
        auto* job = static_cast<std::pair<std::function<void()>, std::promise<void>*>*>(data);
        job->first();
        job->second->set_value();
        delete job;
        return G_SOURCE_REMOVE;
      },
      job);
  done.get_future().wait();
}

}  // namespace main_loop
