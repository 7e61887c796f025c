#include "platform/desktop/application_termination_monitor.h"

#include <glib.h>

#include <vector>

#include "platform/desktop/workspace.h"

namespace platform {
namespace {

constexpr guint kCheckIntervalMs = 1000;

}  // namespace

ApplicationTerminationMonitor::ApplicationTerminationMonitor(Workspace& workspace,
                                                             Callback terminated)
    : workspace_(workspace), terminated_(std::move(terminated)) {
  for (const RunningApplication& application : workspace_.runningApplications()) {
    running_.insert(application.identifier);
  }
  source_id_ = g_timeout_add(kCheckIntervalMs, reinterpret_cast<GSourceFunc>(&onTick), this);
}

ApplicationTerminationMonitor::~ApplicationTerminationMonitor() {
  g_source_remove(source_id_);
}

int ApplicationTerminationMonitor::onTick(void* self) {
  static_cast<ApplicationTerminationMonitor*>(self)->check();
  return G_SOURCE_CONTINUE;
}

void ApplicationTerminationMonitor::check() {
  std::set<std::string> running;
  for (const RunningApplication& application : workspace_.runningApplications()) {
    running.insert(application.identifier);
  }
  // An application has ended once none of its processes is left (a browser's helper processes
  // come and go with its tabs).
  std::vector<std::string> ended;
  for (const std::string& identifier : running_) {
    if (!running.count(identifier)) {
      ended.push_back(identifier);
    }
  }
  running_ = std::move(running);
  // The callback may end the monitor (the agent quits): nothing of it is touched afterwards.
  const Callback terminated = terminated_;
  for (const std::string& identifier : ended) {
    terminated(identifier);
  }
}

}  // namespace platform
