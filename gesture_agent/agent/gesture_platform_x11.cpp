/*
 * Carries right-button events from an X11 grab to the agent's callback and takes its verdict back
 * to the grab. installTap builds the connection, the grab and the watcher of the active window;
 * until it succeeds, the front application is empty, there is no window list and posted events are
 * dropped. After that, a change of the active window or of the settings leads to updateGrab, which
 * asks the filter about the front application and arms or releases the grab. The front application
 * is kept in front_ between changes.
 */
#include "gesture_agent/agent/gesture_platform_x11.h"

#include <cmath>

#include "platform/base/log.h"
#include "platform/desktop/workspace.h"
#include "platform/ui/one_shot_timer.h"
#include "platform/ui/screen_geometry.h"
#include "platform/x11/active_window_watcher.h"
#include "platform/x11/grab_watchdog.h"
#include "platform/x11/right_button_grab.h"
#include "platform/x11/window_list.h"
#include "platform/x11/x11_connection.h"

namespace gesture {
namespace {

using Phase = platform::RightButtonGrab::Phase;

constexpr double kXWaylandRecheckSeconds = 5.0;
using Type = GestureEvent::Type;

// The return after the switch is for a value outside the three enumerators, which C++ allows an
// enum to hold; it counts as a drag.
Type typeOf(Phase phase) {
  switch (phase) {
    case Phase::kPress:
      return Type::kRightMouseDown;
    case Phase::kDrag:
      return Type::kRightMouseDragged;
    case Phase::kRelease:
      return Type::kRightMouseUp;
  }
  return Type::kRightMouseDragged;
}

Phase phaseOf(Type type) {
  switch (type) {
    case Type::kRightMouseDown:
      return Phase::kPress;
    case Type::kRightMouseDragged:
      return Phase::kDrag;
    case Type::kRightMouseUp:
      return Phase::kRelease;
  }
  return Phase::kDrag;
}

}  // namespace

GesturePlatformX11::GesturePlatformX11(platform::Workspace& workspace) : workspace_(workspace) {}

GesturePlatformX11::~GesturePlatformX11() = default;

bool GesturePlatformX11::installTap(TapCallback callback, FrontFilter filter) {
  // A second call keeps the first callback and filter and drops the new ones. connection_ is set
  // only once the grab exists, so a failed installation can be tried again.
  if (connection_) {
    return true;
  }
  auto connection = platform::X11Connection::open();
  if (!connection) {
    return false;
  }
  // The handler reads the member callback_, not the parameter, which is moved from below.
  // callback_ is therefore set before updateGrab first arms the grab.
  auto grab = platform::RightButtonGrab::create([this](
                                                    const platform::RightButtonGrab::Event& event) {
    const TapDisposition disposition = callback_({typeOf(event.phase), QPointF(event.x, event.y)});
    return disposition == TapDisposition::kSwallow ? platform::RightButtonGrab::Verdict::kSwallow
                                                   : platform::RightButtonGrab::Verdict::kPass;
  });
  if (!grab) {
    return false;
  }
  // A stopped agent must not hold the pointer still: its own program watches it from outside.
  platform::GrabWatchdog::start(grab->connectionResource());
  callback_ = std::move(callback);
  filter_ = std::move(filter);
  // Nothing that can fail with `false` follows, so the members are filled together. The connection
  // comes first because the lister and the watcher are built on it.
  connection_ = std::move(connection);
  window_lister_ = std::make_unique<platform::OnScreenWindowLister>(*connection_);
  grab_ = std::move(grab);
  active_window_ = std::make_unique<platform::ActiveWindowWatcher>(*connection_, [this] {
    // The kept answer is dropped first; otherwise updateGrab would ask the filter about the
    // application that has just left the front.
    front_.reset();
    updateGrab();
  });
  updateGrab();
  if (platform::isWaylandSession() && browser_pid_ > 0) {
    checkBrowserOnXWayland(2);
  }
  return true;
}

// `looks_left` includes the present look. Called with 2, it looks now and, finding no window,
// starts a 5 s timer that calls it with 1; a second failure is then logged. A window found at
// either look ends the check silently.
void GesturePlatformX11::checkBrowserOnXWayland(int looks_left) {
  if (platform::hasWindowOfProcess(*connection_, browser_pid_)) {
    return;
  }
  if (looks_left > 1) {
    if (!xwayland_check_) {
      xwayland_check_ = ui::OneShotTimer::create();
    }
    xwayland_check_->start(kXWaylandRecheckSeconds,
                           [this, looks_left] { checkBrowserOnXWayland(looks_left - 1); });
    return;
  }
  platform::logf(
      "[Strokely]the browser (process %lld) has no window on XWayland: it is a native Wayland "
      "client, and mouse gestures are unavailable",
      static_cast<long long>(browser_pid_));
}

// Before the tap is installed there is nothing to update: installTap asks the filter itself.
void GesturePlatformX11::frontFilterChanged() {
  if (grab_) {
    updateGrab();
  }
}

void GesturePlatformX11::updateGrab() {
  const FrontApplication front = frontApplication();
  const bool wanted = filter_(front);
  // Going from one browser window to another leaves the answer the same, so the grab is not
  // touched and nothing is logged.
  if (wanted == grab_->armed()) {
    return;
  }
  if (grab_->setArmed(wanted)) {
    platform::logf("[Strokely]right-button grab %s (front application \"%s\")",
                   wanted ? "held" : "released", front.identifier.c_str());
  }
}

FrontApplication GesturePlatformX11::frontApplication() {
  if (!active_window_) {
    return {};
  }
  // A press asks for it again: the answer holds until another window is active.
  if (!front_) {
    const platform::ActiveWindowWatcher::Owner owner = active_window_->activeWindowOwner();
    front_ = FrontApplication{
        owner.pid, workspace_.identifierOfWindow(owner.pid, owner.instance_name, owner.class_name)};
  }
  return *front_;
}

std::optional<std::vector<WindowInfo>> GesturePlatformX11::onScreenWindowsAt(
    const QPointF& location) {
  if (!window_lister_) {
    return std::nullopt;
  }
  // floor picks the pixel that holds the point, on the negative side too: -0.5 becomes -1, where a
  // plain cast would give 0.
  const auto records = window_lister_->list(platform::RootPoint{
      static_cast<int>(std::floor(location.x())), static_cast<int>(std::floor(location.y()))});
  // No value means that the list could not be read; an empty list means that no window was found.
  // Callers can tell the two apart.
  if (!records) {
    return std::nullopt;
  }
  std::vector<WindowInfo> windows;
  windows.reserve(records->size());
  for (const platform::WindowRecord& record : *records) {
    windows.push_back({record.owner_name, record.owner_pid, record.title, record.opacity,
                       /*on_screen=*/true, QRectF(record.x, record.y, record.width, record.height),
                       record.layer});
  }
  return windows;
}

void GesturePlatformX11::postMouseEvent(const MouseEvent& event) {
  if (grab_) {
    // The grab takes whole pixels, so the location is rounded to the nearest: 10.7 is posted as
    // 11.
    grab_->post({phaseOf(event.type), static_cast<int>(std::lround(event.location.x())),
                 static_cast<int>(std::lround(event.location.y()))});
  }
}

QRectF GesturePlatformX11::mainScreenFrame() const {
  return ui::mainScreenFrame();
}

QPointF GesturePlatformX11::screenLocation(const QPointF& global_location) const {
  // The order matters: native pixels are first turned into Qt's global coordinates, and only those
  // can be turned into screen coordinates with y up.
  return ui::fromQtGlobal(ui::fromNativePixels(global_location));
}

}  // namespace gesture
