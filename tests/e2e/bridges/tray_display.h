#pragma once

#include <QImage>

#include <optional>
#include <vector>

namespace bridges_test {

// The test's X server as a tray test looks at it: whether a system tray runs, the windows a
// process has inside another's (an icon docked in a tray), and their pixels. Windows are X ids.
class TrayDisplay {
 public:
  TrayDisplay();
  ~TrayDisplay();
  TrayDisplay(const TrayDisplay&) = delete;
  TrayDisplay& operator=(const TrayDisplay&) = delete;

  bool opened() const { return display_ != nullptr; }
  // Whether a system tray owns the tray selection of the default screen.
  bool trayHasOwner() const;
  // Windows of process `pid` with an ancestor of process `container` (by _NET_WM_PID).
  std::vector<unsigned long> windowsOfInside(long pid, long container) const;
  // The window's pixels, as the X server holds them; null when it is gone.
  QImage photograph(unsigned long window) const;

 private:
  std::optional<long> pidOf(unsigned long window) const;
  void walk(unsigned long window,
            bool inside,
            long pid,
            long container,
            std::vector<unsigned long>& found) const;

  void* display_;
};

}  // namespace bridges_test
