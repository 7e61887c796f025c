/*
 * Limits where a window takes the pointer through its X input shape, leaving what it draws
 * untouched.
 */
#include "platform/ui/window_outline_x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace ui {

void setInputAreaX11(QWidget* window, const QRect& area) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  // The handle is checked before winId(), which would otherwise create the native window as a side
  // effect.
  if (!display || !window->windowHandle()) {
    return;
  }
  const auto native = static_cast<Window>(window->winId());
  if (area.isEmpty()) {
    // A mask of None removes the input shape, so the window takes input over its default region
    // again.
    XShapeCombineMask(display, native, ShapeInput, 0, 0, None, ShapeSet);
  } else {
    // The native window counts in device pixels.
    const qreal ratio = window->devicePixelRatioF();
    // At a ratio of 1.5, an area at (8, 8) of 200 by 120 becomes (12, 12) of 300 by 180; fractions
    // are cut off.
    XRectangle rectangle{static_cast<short>(area.x() * ratio), static_cast<short>(area.y() * ratio),
                         static_cast<unsigned short>(area.width() * ratio),
                         static_cast<unsigned short>(area.height() * ratio)};
    XShapeCombineRectangles(display, native, ShapeInput, 0, 0, &rectangle, 1, ShapeSet, Unsorted);
  }
  XFlush(display);
}

}  // namespace ui
