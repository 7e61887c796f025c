#pragma once

#include <QPointF>
#include <Qt>

class QWidget;

namespace ui {

// One pointer report in the system's coordinates.
struct PointerEvent {
  QWidget* window = nullptr;   // top-level widget the pointer is reported for, or none
  QPointF location_in_window;  // bottom-left coordinates of `window`
  QPointF screen_location;     // bottom-left global coordinates
  Qt::MouseButtons buttons = Qt::NoButton;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;

  // The report for a pointer at Qt global position `qt_global` over `widget`'s window.
  static PointerEvent at(QWidget* widget,
                         const QPointF& qt_global,
                         Qt::MouseButtons buttons = Qt::NoButton,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier);
};

}  // namespace ui
