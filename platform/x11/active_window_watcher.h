#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class X11Connection;

// Follows the window manager's active window (_NET_ACTIVE_WINDOW on the root window) and tells
// which process owns it.
class ActiveWindowWatcher {
 public:
  ActiveWindowWatcher(X11Connection& connection, std::function<void()> changed);
  ~ActiveWindowWatcher();
  ActiveWindowWatcher(const ActiveWindowWatcher&) = delete;
  ActiveWindowWatcher& operator=(const ActiveWindowWatcher&) = delete;

  // The active window, 0 when there is none or the window manager does not say.
  unsigned long activeWindow();
  // The process id the active window declares (_NET_WM_PID), 0 when unknown.
  int64_t activeProcessId();

  // Who the active window says it belongs to.
  struct Owner {
    int64_t pid = 0;            // _NET_WM_PID; 0 when unknown
    std::string instance_name;  // WM_CLASS
    std::string class_name;
  };
  Owner activeWindowOwner();

 private:
  int64_t processIdOf(unsigned long window);

  X11Connection& connection_;
  std::function<void()> changed_;
  int handler_id_ = 0;
};

}  // namespace platform
