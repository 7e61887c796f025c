#include "gesture_agent/agent/gesture_state_machine.h"

#include <chrono>
#include <thread>

#include "gesture_agent/agent/screen_edge_jump.h"
#include "gesture_agent/agent/windows_under_mouse.h"
#include "gesture_agent/overlay/canvas_window_controller.h"
#include "gesture_agent/recognizer/direction_recognizer.h"
#include "gesture_agent/rules/rule_list.h"

namespace gesture {
namespace {

using Type = GestureEvent::Type;

// Between a replayed press and its release, so that applications see a click, not a chord.
constexpr std::chrono::microseconds kClickPause(1000);

}  // namespace

GestureStateMachine::GestureStateMachine(Delegate& delegate,
                                         GesturePlatform& platform,
                                         DirectionRecognizer& recognizer,
                                         CanvasWindowController& window_controller,
                                         std::function<RuleList&()> rules)
    : delegate_(delegate),
      platform_(platform),
      recognizer_(recognizer),
      window_controller_(window_controller),
      rules_(std::move(rules)) {}

TapDisposition GestureStateMachine::mouseEventCallback(const MouseEvent& event) {
  if (!delegate_.enabled()) {
    return TapDisposition::kPass;
  }
  switch (event.type) {
    case Type::kRightMouseDown:
      return rightMouseDown(event);
    case Type::kRightMouseDragged:
      return rightMouseDragged(event);
    case Type::kRightMouseUp:
      return rightMouseUp(event);
  }
  return TapDisposition::kPass;
}

void GestureStateMachine::resetDirection() {
  recognizer_.clearDirection();
  window_controller_.resetDirection();
}

TapDisposition GestureStateMachine::rightMouseDown(const MouseEvent& event) {
  // The held events of an unfinished gesture stay held until the next press that starts one.
  if (!delegate_.IsFrontApp() ||
      improvedWindowsUnderMouse(platform_.onScreenWindowsAt(event.location), event.location)) {
    shouldShow = false;
    return TapDisposition::kPass;
  }
  shouldShow = true;
  if (mouseDownEvent) {
    flushUnfinishedGesture();
  }
  mouseDownEvent = event;
  // The overlay starts with the first drag: a plain click never needs it, and the press's
  // verdict, which the pointer waits for, does not wait for the overlay.
  overlay_started_ = false;
  // Asked once a gesture: the drags, which come up to a thousand times a second, ask nothing.
  main_frame_ = platform_.mainScreenFrame();
  recognizer_.setLastLocation(platform_.screenLocation(event.location));
  return TapDisposition::kSwallow;
}

TapDisposition GestureStateMachine::rightMouseDragged(const MouseEvent& event) {
  if (!shouldShow) {
    return TapDisposition::kPass;
  }
  if (!mouseDownEvent) {
    return TapDisposition::kSwallow;
  }
  const GestureEvent gesture_event = toGestureEvent(event);
  if (mouseDraggedEvent) {
    if (isEdgeToCentreJump(last_drag_location_, gesture_event.location, main_frame_)) {
      // Abandoned without a replay: nothing of the gesture reaches anyone.
      mouseDownEvent.reset();
      mouseDraggedEvent.reset();
      shouldShow = false;
      window_controller_.reinitWindow();
      resetDirection();
      return TapDisposition::kSwallow;
    }
    mouseDraggedEvent.reset();
  }
  mouseDraggedEvent = event;
  last_drag_location_ = gesture_event.location;
  if (!overlay_started_) {
    window_controller_.reinitWindow();
    window_controller_.handleMouseEvent(toGestureEvent(*mouseDownEvent));
    overlay_started_ = true;
  }
  window_controller_.handleMouseEvent(gesture_event);
  recognizer_.updateDirections(gesture_event.location);
  return TapDisposition::kSwallow;
}

TapDisposition GestureStateMachine::rightMouseUp(const MouseEvent& event) {
  if (!shouldShow) {
    return TapDisposition::kPass;
  }
  if (mouseDownEvent) {
    const GestureEvent gesture_event = toGestureEvent(event);
    window_controller_.handleMouseEvent(gesture_event);
    // The last stretch of movement counts.
    recognizer_.updateDirections(gesture_event.location);
    if (!rules_().handleGesture(recognizer_.direction())) {
      platform_.postMouseEvent(*mouseDownEvent);
      std::this_thread::sleep_for(kClickPause);
      platform_.postMouseEvent(event);
    }
    mouseDownEvent.reset();
  }
  mouseDraggedEvent.reset();
  shouldShow = false;
  resetDirection();
  // The release itself is swallowed; a replayed click went out as posted copies.
  return TapDisposition::kSwallow;
}

void GestureStateMachine::flushUnfinishedGesture() {
  resetDirection();
  platform_.postMouseEvent(*mouseDownEvent);
  QPointF last_location = mouseDownEvent->location;
  if (mouseDraggedEvent) {
    platform_.postMouseEvent(*mouseDraggedEvent);
    last_location = mouseDraggedEvent->location;
  }
  platform_.postMouseEvent({Type::kRightMouseUp, last_location});
  mouseDownEvent.reset();
  mouseDraggedEvent.reset();
}

GestureEvent GestureStateMachine::toGestureEvent(const MouseEvent& event) const {
  return {event.type, platform_.screenLocation(event.location)};
}

}  // namespace gesture
