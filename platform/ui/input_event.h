#pragma once

#include <QPointF>
#include <Qt>

#include <cstdint>
#include <optional>

class QEvent;
class QWidget;

namespace ui {

// Input event types, numbered as the system's event masks count them (mask bit = 1 << type).
enum class InputEventType : int {
  kLeftMouseDown = 1,
  kLeftMouseUp = 2,
  kRightMouseDown = 3,
  kRightMouseUp = 4,
  kMouseMoved = 5,
  kLeftMouseDragged = 6,
  kRightMouseDragged = 7,
  kKeyDown = 10,
  kKeyUp = 11,
  kFlagsChanged = 12,
  kScrollWheel = 22,
  kOtherMouseDown = 25,
  kOtherMouseUp = 26,
  kOtherMouseDragged = 27,
};

using EventMask = uint64_t;

constexpr EventMask eventMaskBit(InputEventType type) {
  return EventMask{1} << static_cast<int>(type);
}

// One input event as the monitors report it.
struct InputEvent {
  InputEventType type = InputEventType::kMouseMoved;
  // The top-level widget the event was sent to; none for input to other applications.
  QWidget* window = nullptr;
  QPointF location_in_window;  // bottom-left coordinates of `window`
  QPointF screen_location;     // bottom-left global coordinates
  int key = 0;                 // Qt::Key of key events
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;

  bool matches(EventMask mask) const { return (mask & eventMaskBit(type)) != 0; }

  // The monitored form of a Qt input event delivered to `window`, or none for events that the
  // monitors do not report (double-click repeats, non-input events).
  static std::optional<InputEvent> fromQt(const QEvent& event, QWidget* window);
};

// The type of a press (`down`) or release of `button`, and of a move with `buttons` held.
InputEventType buttonEventType(Qt::MouseButton button, bool down);
InputEventType moveEventType(Qt::MouseButtons buttons);

// True for the keys that only change the modifier state.
bool isModifierKey(int qt_key);

}  // namespace ui
