#pragma once

#include <functional>
#include <optional>

#include "gesture_agent/agent/gesture_platform.h"

namespace gesture {

class CanvasWindowController;
class DirectionRecognizer;
class RuleList;

// The tap's gesture logic over right-button presses, drags and releases. Idle until a press over
// the browser, which it holds back; the drags are drawn and recognised; at the release the bound
// rule runs, or the held press and the release are replayed as a plain right click. Main thread.
class GestureStateMachine {
 public:
  // The agent's answers the state machine needs.
  class Delegate {
   public:
    // Gestures are on; when off, every event passes.
    virtual bool enabled() const = 0;
    // The browser is the front application.
    virtual bool IsFrontApp() = 0;

   protected:
    ~Delegate() = default;
  };

  GestureStateMachine(Delegate& delegate,
                      GesturePlatform& platform,
                      DirectionRecognizer& recognizer,
                      CanvasWindowController& window_controller,
                      std::function<RuleList&()> rules);
  GestureStateMachine(const GestureStateMachine&) = delete;
  GestureStateMachine& operator=(const GestureStateMachine&) = delete;

  // The tap callback: what happens to `event`.
  TapDisposition mouseEventCallback(const MouseEvent& event);

  // Empties the gesture string and clears the overlay.
  void resetDirection();

 private:
  TapDisposition rightMouseDown(const MouseEvent& event);
  TapDisposition rightMouseDragged(const MouseEvent& event);
  TapDisposition rightMouseUp(const MouseEvent& event);
  // Gives back a press whose release never came, with its last drag and a release, so that no
  // application is left with the right button held.
  void flushUnfinishedGesture();
  GestureEvent toGestureEvent(const MouseEvent& event) const;

  // What a drag touches comes first, together.
  Delegate& delegate_;
  GesturePlatform& platform_;
  DirectionRecognizer& recognizer_;
  CanvasWindowController& window_controller_;
  // A gesture is in progress: drags and the release belong to it.
  bool shouldShow = false;
  // The overlay has been moved to the pointer's screen and given the press.
  bool overlay_started_ = false;
  std::optional<MouseEvent> mouseDownEvent;
  std::optional<MouseEvent> mouseDraggedEvent;
  // mouseDraggedEvent's location in screen coordinates, and the main screen's frame at the press.
  QPointF last_drag_location_;
  QRectF main_frame_;
  std::function<RuleList&()> rules_;
};

}  // namespace gesture
