#include "platform/base/idle_steps.h"

#include <glib.h>

#include <memory>
#include <utility>

#include "platform/base/main_thread.h"

namespace platform {
namespace {

struct IdleChain {
  std::vector<std::function<bool()>> steps;
  size_t next = 0;

  static gboolean runOne(gpointer data) {
    auto* chain = static_cast<IdleChain*>(data);
    if (chain->next < chain->steps.size() && !chain->steps[chain->next]()) {
      ++chain->next;
    }
    return chain->next < chain->steps.size() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }
};

}  // namespace

void runInIdleSteps(std::vector<std::function<bool()>> steps) {
  if (steps.empty()) {
    return;
  }
  // The chain is made and attached on the main thread: a host thread's steps reach it through
  // the main queue's lock, which ThreadSanitizer sees (GLib's source lock it does not). The
  // queue's tasks run before idle moments anyway.
  postToMain([steps = std::move(steps)]() mutable {
    auto chain = std::make_unique<IdleChain>();
    chain->steps = std::move(steps);
    GSource* source = g_idle_source_new();  // G_PRIORITY_DEFAULT_IDLE
    g_source_set_callback(source, &IdleChain::runOne, chain.release(),
                          [](gpointer data) { delete static_cast<IdleChain*>(data); });
    g_source_set_name(source, "platform::runInIdleSteps");
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
  });
}

}  // namespace platform
