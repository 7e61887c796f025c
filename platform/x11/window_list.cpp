#include "platform/x11/window_list.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <limits>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_properties.h"

namespace platform {
namespace {

constexpr int kLayerBelow = -1;
constexpr int kLayerAbove = 3;
constexpr int kLayerDock = 20;

bool contains(const std::vector<unsigned long>& items, unsigned long item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Position and size in root coordinates, frame included; no value when the window is gone or
// not viewable.
std::optional<WindowRecord> placement(X11Connection& connection, Window window) {
  Display* display = connection.display();
  X11ErrorTrap trap(display, X11ErrorTrap::Requests::kRepliesOnly);
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || trap.errorCode() != 0 ||
      attributes.map_state != IsViewable) {
    return std::nullopt;
  }
  int root_x = 0;
  int root_y = 0;
  Window child = None;
  if (!XTranslateCoordinates(display, window, connection.rootWindow(), 0, 0, &root_x, &root_y,
                             &child) ||
      trap.errorCode() != 0) {
    return std::nullopt;
  }
  WindowRecord record;
  record.window = window;
  record.x = root_x;
  record.y = root_y;
  record.width = attributes.width;
  record.height = attributes.height;
  const auto extents =
      readLongProperty(display, window, connection.atom("_NET_FRAME_EXTENTS"), XA_CARDINAL);
  if (extents.size() == 4) {
    const int left = static_cast<int>(extents[0]);
    const int right = static_cast<int>(extents[1]);
    const int top = static_cast<int>(extents[2]);
    const int bottom = static_cast<int>(extents[3]);
    record.x -= left;
    record.y -= top;
    record.width += left + right;
    record.height += top + bottom;
  }
  return record;
}

}  // namespace

std::optional<std::vector<WindowRecord>> listOnScreenWindows(X11Connection& connection,
                                                             std::optional<RootPoint> under) {
  Display* display = connection.display();
  const Window root = connection.rootWindow();
  const Atom supported_atom = connection.atom("_NET_SUPPORTED");
  const Atom stacking_atom = connection.atom("_NET_CLIENT_LIST_STACKING");
  if (!contains(readLongProperty(display, root, supported_atom, XA_ATOM), stacking_atom)) {
    return std::nullopt;
  }
  const auto stacking = readLongProperty(display, root, stacking_atom, XA_WINDOW);
  const Atom state_atom = connection.atom("_NET_WM_STATE");
  const Atom hidden = connection.atom("_NET_WM_STATE_HIDDEN");
  const Atom above = connection.atom("_NET_WM_STATE_ABOVE");
  const Atom below = connection.atom("_NET_WM_STATE_BELOW");
  const Atom type_atom = connection.atom("_NET_WM_WINDOW_TYPE");
  const Atom desktop_type = connection.atom("_NET_WM_WINDOW_TYPE_DESKTOP");
  const Atom dock_type = connection.atom("_NET_WM_WINDOW_TYPE_DOCK");

  std::vector<WindowRecord> windows;
  // The list runs bottom to top.
  for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
    const Window window = *it;
    const auto state = readLongProperty(display, window, state_atom, XA_ATOM);
    const auto types = readLongProperty(display, window, type_atom, XA_ATOM);
    if (contains(state, hidden) || contains(types, desktop_type)) {
      continue;
    }
    std::optional<WindowRecord> record = placement(connection, window);
    if (!record || (under && (under->x < record->x || under->y < record->y ||
                              under->x >= record->x + record->width ||
                              under->y >= record->y + record->height))) {
      continue;
    }
    record->owner_name = readWindowClass(display, window).class_name;
    const auto pid = readLongProperty(display, window, connection.atom("_NET_WM_PID"), XA_CARDINAL);
    record->owner_pid = pid.empty() ? 0 : static_cast<int64_t>(pid.front());
    auto title = readTextProperty(display, window, connection.atom("_NET_WM_NAME"));
    if (!title) {
      title = readTextProperty(display, window, XA_WM_NAME);
    }
    record->title = title.value_or(std::string());
    const auto opacity =
        readLongProperty(display, window, connection.atom("_NET_WM_WINDOW_OPACITY"), XA_CARDINAL);
    if (!opacity.empty()) {
      record->opacity = static_cast<double>(opacity.front() & 0xFFFFFFFFul) /
                        static_cast<double>(std::numeric_limits<uint32_t>::max());
    }
    if (contains(types, dock_type)) {
      record->layer = kLayerDock;
    } else if (contains(state, above)) {
      record->layer = kLayerAbove;
    } else if (contains(state, below)) {
      record->layer = kLayerBelow;
    }
    windows.push_back(std::move(*record));
  }
  return windows;
}

namespace {

std::vector<Window> childrenOf(Display* display, Window window) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> list;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
    list.assign(children, children + count);
  }
  if (children) {
    XFree(children);
  }
  return list;
}

}  // namespace

bool hasWindowOfProcess(X11Connection& connection, int64_t pid) {
  Display* display = connection.display();
  X11ErrorTrap trap(display, X11ErrorTrap::Requests::kRepliesOnly);
  const Atom pid_atom = connection.atom("_NET_WM_PID");
  const auto owned = [&](Window window) {
    const auto pids = readLongProperty(display, window, pid_atom, XA_CARDINAL);
    return !pids.empty() && static_cast<int64_t>(pids.front()) == pid;
  };
  for (const Window top : childrenOf(display, connection.rootWindow())) {
    if (owned(top)) {
      return true;
    }
    const auto framed = childrenOf(display, top);
    if (std::any_of(framed.begin(), framed.end(), owned)) {
      return true;
    }
  }
  return false;
}

}  // namespace platform
