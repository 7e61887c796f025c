/*
 * Listens for property changes on the root window and calls back when the active window changes.
 * The callback carries no value: the query methods read the properties afresh at each call, so
 * they can also be used without waiting for a change.
 */
#include "platform/x11/active_window_watcher.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_properties.h"

namespace platform {

ActiveWindowWatcher::ActiveWindowWatcher(X11Connection& connection, std::function<void()> changed)
    : connection_(connection), changed_(std::move(changed)) {
  const Atom active = connection_.atom("_NET_ACTIVE_WINDOW");
  // The handler sees other events of the connection too, so it filters by type, window and atom.
  handler_id_ = connection_.addEventHandler([this, active](const XEvent& event) {
    if (event.type == PropertyNotify && event.xproperty.window == connection_.rootWindow() &&
        event.xproperty.atom == active) {
      changed_();
    }
  });
  // This sets the connection's whole event mask for the root window; a later selection there
  // without PropertyChangeMask would silence the watcher.
  XSelectInput(connection_.display(), connection_.rootWindow(), PropertyChangeMask);
  XFlush(connection_.display());
}

ActiveWindowWatcher::~ActiveWindowWatcher() {
  // The handler captures this object, so it must not outlive it; the connection in turn must
  // outlive the watcher.
  connection_.removeEventHandler(handler_id_);
}

unsigned long ActiveWindowWatcher::activeWindow() {
  const auto windows = readLongProperty(connection_.display(), connection_.rootWindow(),
                                        connection_.atom("_NET_ACTIVE_WINDOW"), XA_WINDOW);
  // A missing property and a stored window id of 0 both come out as 0, meaning no active window.
  return windows.empty() ? 0 : windows.front();
}

int64_t ActiveWindowWatcher::activeProcessId() {
  const unsigned long window = activeWindow();
  return window == 0 ? 0 : processIdOf(window);
}

int64_t ActiveWindowWatcher::processIdOf(unsigned long window) {
  const auto pids =
      readLongProperty(connection_.display(), window, connection_.atom("_NET_WM_PID"), XA_CARDINAL);
  return pids.empty() ? 0 : static_cast<int64_t>(pids.front());
}

ActiveWindowWatcher::Owner ActiveWindowWatcher::activeWindowOwner() {
  const unsigned long window = activeWindow();
  if (window == 0) {
    return {};
  }
  WindowClass names = readWindowClass(connection_.display(), window);
  return {processIdOf(window), std::move(names.instance_name), std::move(names.class_name)};
}

}  // namespace platform
