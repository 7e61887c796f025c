#pragma once

#include <functional>
#include <set>
#include <string>

namespace platform {

class Workspace;

// Tells when the last process running one of the workspace's applications ends. Linux announces
// no such thing to an ordinary process, so the running list is compared once a second; where the
// process is known, ProcessExitWatcher waits for it instead.
class ApplicationTerminationMonitor {
 public:
  using Callback = std::function<void(const std::string& identifier)>;

  ApplicationTerminationMonitor(Workspace& workspace, Callback terminated);
  ~ApplicationTerminationMonitor();
  ApplicationTerminationMonitor(const ApplicationTerminationMonitor&) = delete;
  ApplicationTerminationMonitor& operator=(const ApplicationTerminationMonitor&) = delete;

 private:
  static int onTick(void* self);
  void check();

  Workspace& workspace_;
  Callback terminated_;
  std::set<std::string> running_;
  unsigned int source_id_ = 0;
};

}  // namespace platform
