/*
 * Builds a pointer report by converting one Qt global position into both window and screen
 * coordinates.
 */
#include "platform/ui/pointer_event.h"

#include <QWidget>

#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"

namespace ui {

PointerEvent PointerEvent::at(QWidget* widget,
                              const QPointF& qt_global,
                              Qt::MouseButtons buttons,
                              Qt::KeyboardModifiers modifiers) {
  PointerEvent event;
  // Any child widget leads to its top-level window. Without a widget, location_in_window stays at
  // (0, 0), so check window before using it.
  event.window = widget ? widget->window() : nullptr;
  if (event.window) {
    event.location_in_window = locationInWindow(event.window, qt_global);
  }
  event.screen_location = fromQtGlobal(qt_global);
  event.buttons = buttons;
  event.modifiers = modifiers;
  return event;
}

}  // namespace ui
