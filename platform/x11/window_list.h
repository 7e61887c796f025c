#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class X11Connection;

// One application window on screen, as the window manager lists it.
struct WindowRecord {
  unsigned long window = 0;
  // The application's class name (WM_CLASS); empty when the window has none.
  std::string owner_name;
  // _NET_WM_PID; 0 when the window does not say.
  int64_t owner_pid = 0;
  // _NET_WM_NAME, else WM_NAME; empty when the window has neither.
  std::string title;
  // _NET_WM_WINDOW_OPACITY as 0..1; 1 when unset, as the compositor treats it.
  double opacity = 1.0;
  // Root coordinates of the whole window, frame included (_NET_FRAME_EXTENTS).
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // Stacking layer: -1 kept below, 0 normal, 3 kept above, 20 docks and panels.
  int layer = 0;
};

// A point in root coordinates.
struct RootPoint {
  int x = 0;
  int y = 0;
};

// The mapped, not minimised windows of _NET_CLIENT_LIST_STACKING, front to back, desktop
// windows left out. With `under`, only the windows whose frame holds that point: the others are
// left out before anything more than their place is read. No value when the window manager
// keeps no such list.
std::optional<std::vector<WindowRecord>> listOnScreenWindows(
    X11Connection& connection,
    std::optional<RootPoint> under = std::nullopt);

// Lists the on-screen windows as listOnScreenWindows does, again and again (at every press): the
// places of the windows it listed last time are asked for together with the stacking list and
// serve when the list is unchanged, so that a desktop whose windows stayed put answers in one
// round trip fewer. Owned by the thread that uses the connection's reader.
class OnScreenWindowLister {
 public:
  explicit OnScreenWindowLister(X11Connection& connection);

  std::optional<std::vector<WindowRecord>> list(std::optional<RootPoint> under = std::nullopt);

 private:
  X11Connection& connection_;
  std::vector<uint32_t> last_stacking_;  // bottom to top, as the window manager lists it
};

// Whether a top-level window, or a window inside a window manager's frame, says it belongs to
// process `pid` (_NET_WM_PID), mapped or not.
bool hasWindowOfProcess(X11Connection& connection, int64_t pid);

}  // namespace platform
