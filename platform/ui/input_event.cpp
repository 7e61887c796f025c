/*
 * Translates Qt mouse, wheel and key events into InputEvents. fromQt() chooses the type through
 * the button, move and modifier-key helpers, and placeAt() fills in the position of pointer events
 * in both coordinate systems. Event types it does not handle give no result.
 */
#include "platform/ui/input_event.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"

namespace ui {
namespace {

// With no window, location_in_window keeps its default of (0, 0), and only the screen location is
// set.
void placeAt(InputEvent& event, QWidget* window, const QPointF& qt_global) {
  event.window = window;
  event.screen_location = fromQtGlobal(qt_global);
  if (window) {
    event.location_in_window = locationInWindow(window, qt_global);
  }
}

}  // namespace

InputEventType buttonEventType(Qt::MouseButton button, bool down) {
  switch (button) {
    case Qt::LeftButton:
      return down ? InputEventType::kLeftMouseDown : InputEventType::kLeftMouseUp;
    case Qt::RightButton:
      return down ? InputEventType::kRightMouseDown : InputEventType::kRightMouseUp;
    default:
      return down ? InputEventType::kOtherMouseDown : InputEventType::kOtherMouseUp;
  }
}

// Left takes precedence over right, and right over the others: a move with the right and middle
// buttons held is kRightMouseDragged.
InputEventType moveEventType(Qt::MouseButtons buttons) {
  if (buttons & Qt::LeftButton) {
    return InputEventType::kLeftMouseDragged;
  }
  if (buttons & Qt::RightButton) {
    return InputEventType::kRightMouseDragged;
  }
  return buttons ? InputEventType::kOtherMouseDragged : InputEventType::kMouseMoved;
}

// fromQt() reports both press and release of these keys as kFlagsChanged, so neither shows up as
// kKeyDown or kKeyUp.
bool isModifierKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
      return true;
    default:
      return false;
  }
}

std::optional<InputEvent> InputEvent::fromQt(const QEvent& event, QWidget* window) {
  InputEvent result;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      const auto& mouse = static_cast<const QMouseEvent&>(event);
      if (event.type() == QEvent::MouseMove) {
        // A move has no button that caused it, so its type comes from the buttons held; a press or
        // release uses the one that changed.
        result.type = moveEventType(mouse.buttons());
      } else {
        result.type = buttonEventType(mouse.button(), event.type() == QEvent::MouseButtonPress);
      }
      result.modifiers = mouse.modifiers();
      placeAt(result, window, mouse.globalPosition());
      return result;
    }
    case QEvent::Wheel: {
      const auto& wheel = static_cast<const QWheelEvent&>(event);
      result.type = InputEventType::kScrollWheel;
      result.modifiers = wheel.modifiers();
      placeAt(result, window, wheel.globalPosition());
      return result;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto& key = static_cast<const QKeyEvent&>(event);
      if (isModifierKey(key.key())) {
        result.type = InputEventType::kFlagsChanged;
      } else {
        result.type =
            event.type() == QEvent::KeyPress ? InputEventType::kKeyDown : InputEventType::kKeyUp;
      }
      result.key = key.key();
      result.modifiers = key.modifiers();
      // Key events have no position, so placeAt() is not used and both locations stay at (0, 0).
      result.window = window;
      return result;
    }
    // QEvent::MouseButtonDblClick ends here too, so the second press of a double click is not
    // reported, though its release is.
    default:
      return std::nullopt;
  }
}

}  // namespace ui
