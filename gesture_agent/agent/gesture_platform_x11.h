#pragma once

#include <memory>
#include <optional>

#include "gesture_agent/agent/gesture_platform.h"

namespace platform {
class ActiveWindowWatcher;
class OnScreenWindowLister;
class RightButtonGrab;
class Workspace;
class X11Connection;
}  // namespace platform

namespace ui {
class OneShotTimer;
}  // namespace ui

namespace gesture {

// GesturePlatform of an X11 desktop. The tap is a passive grab of the right button on the root
// window, held only while the application in front passes the filter: a grab catches the clicks
// of every application, so holding it only for the browser leaves the others' clicks untouched.
// The front application is the owner of _NET_ACTIVE_WINDOW, named by the workspace from the
// window's class and process.
class GesturePlatformX11 : public GesturePlatform {
 public:
  explicit GesturePlatformX11(platform::Workspace& workspace);
  ~GesturePlatformX11() override;
  GesturePlatformX11(const GesturePlatformX11&) = delete;
  GesturePlatformX11& operator=(const GesturePlatformX11&) = delete;

  // GesturePlatform:
  bool installTap(TapCallback callback, FrontFilter filter) override;
  void frontFilterChanged() override;
  void setBrowserProcess(int64_t pid) override { browser_pid_ = pid; }
  FrontApplication frontApplication() override;
  std::optional<std::vector<WindowInfo>> onScreenWindowsAt(const QPointF& location) override;
  void postMouseEvent(const MouseEvent& event) override;
  QRectF mainScreenFrame() const override;
  QPointF screenLocation(const QPointF& global_location) const override;

 private:
  // Holds the grab while the front application passes the filter.
  void updateGrab();
  // In a Wayland session the grab reaches XWayland's windows only: a browser with none there is
  // a native Wayland client, for which gestures are unavailable. Looked at once, then again a
  // little later (the browser may still be opening its window); said once.
  void checkBrowserOnXWayland(int looks_left);

  platform::Workspace& workspace_;
  // The owner of the active window, as last read; read again when another window is active.
  std::optional<FrontApplication> front_;
  TapCallback callback_;
  FrontFilter filter_;
  std::unique_ptr<platform::X11Connection> connection_;
  std::unique_ptr<platform::RightButtonGrab> grab_;
  std::unique_ptr<platform::ActiveWindowWatcher> active_window_;
  std::unique_ptr<platform::OnScreenWindowLister> window_lister_;
  int64_t browser_pid_ = 0;
  std::unique_ptr<ui::OneShotTimer> xwayland_check_;
};

}  // namespace gesture
