#pragma once

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gesture_agent/recognizer/gesture_event.h"

namespace gesture {

// A raw right-button event as the tap delivers it. The location is in global display
// coordinates: the display's own pixels, origin at the top left of the main display, y down.
struct MouseEvent {
  GestureEvent::Type type;
  QPointF location;
};

// What the tap does with an event.
enum class TapDisposition {
  kPass,     // the event reaches the applications unchanged
  kSwallow,  // no application sees it
};

// The application whose window is active.
struct FrontApplication {
  int64_t pid = 0;         // 0 when the window does not say
  std::string identifier;  // empty when no application of the desktop is known to run it
};

// One on-screen window of the system's window list.
struct WindowInfo {
  std::string owner_name;  // empty when unknown
  int64_t owner_pid = 0;
  std::string title;  // empty when the window has none
  double alpha = 1.0;
  bool on_screen = true;
  QRectF bounds;  // global display coordinates
  int layer = 0;  // higher lies above
};

// The desktop services the gesture agent relies on: the system-wide tap of the right button,
// the front application, the window list and event posting. It is the agent's only contact with
// the system for gestures, so that the whole state machine runs against a fake in tests.
class GesturePlatform {
 public:
  using TapCallback = std::function<TapDisposition(const MouseEvent&)>;
  // Whether events are of interest while this application is in front. The tap may leave every
  // event alone while the answer is no: the callback then sees none.
  using FrontFilter = std::function<bool(const FrontApplication& front)>;

  virtual ~GesturePlatform() = default;

  // Installs the tap: from now on `callback` decides over each right-button press, drag and
  // release. False, with the reason logged, when this desktop offers no such tap.
  virtual bool installTap(TapCallback callback, FrontFilter filter) = 0;
  // The filter's answers may have changed (new settings).
  virtual void frontFilterChanged() = 0;
  // The browser's own process, when the browser named it (0 when not), before the tap is
  // installed: a tap that reaches only some of the desktop's windows says so in the log when the
  // browser's are not among them.
  virtual void setBrowserProcess(int64_t pid) = 0;

  virtual FrontApplication frontApplication() = 0;
  // On-screen windows, front to back, desktop elements left out; no value when the list cannot
  // be had. Only the windows that may hold `location` (global display coordinates) need to be
  // listed: the others may be left out.
  virtual std::optional<std::vector<WindowInfo>> onScreenWindowsAt(const QPointF& location) = 0;
  // Posts an event into the input stream after the tap: the tap does not see it again.
  virtual void postMouseEvent(const MouseEvent& event) = 0;

  // The main screen's frame in screen coordinates (origin at the lower left of the main screen,
  // y up), and a global display location converted to them.
  virtual QRectF mainScreenFrame() const = 0;
  virtual QPointF screenLocation(const QPointF& global_location) const = 0;
};

}  // namespace gesture
