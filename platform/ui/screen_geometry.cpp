/*
 * Converts between Qt's top-left global coordinates and bottom-left ones, and reports screens and
 * the pointer in the latter. The flips all go through the primary screen's height, whichever
 * screen a point is on. Native pixels are first matched to a screen, then scaled about its origin.
 */
#include "platform/ui/screen_geometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace ui {

double primaryScreenHeight() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0.0;
}

// The flip is its own inverse: with a height of 1080, y 100 becomes 980 and 980 becomes 100.
QPointF toQtGlobal(const QPointF& p) {
  return {p.x(), primaryScreenHeight() - p.y()};
}

QPointF fromQtGlobal(const QPointF& p) {
  return {p.x(), primaryScreenHeight() - p.y()};
}

// The height is subtracted too, because the origin moves to the opposite corner: on 1080, y 100
// with height 200 gives a top of 780.
QRectF toQtGlobal(const QRectF& r) {
  return {r.x(), primaryScreenHeight() - r.y() - r.height(), r.width(), r.height()};
}

QRectF fromQtGlobal(const QRectF& r) {
  return {r.x(), primaryScreenHeight() - r.y() - r.height(), r.width(), r.height()};
}

QPointF fromNativePixels(const QPointF& native_point) {
  const auto screens = QGuiApplication::screens();
  // Used when no screen contains the point.
  QScreen* holder = QGuiApplication::primaryScreen();
  for (QScreen* screen : screens) {
    // Qt keeps a screen's origin and divides its extent by the ratio.
    const QRectF logical(screen->geometry());
    const QSizeF native_size = logical.size() * screen->devicePixelRatio();
    // Half-open, as pixels are: a screen's right edge is the next screen's first column.
    const QPointF offset = native_point - logical.topLeft();
    if (offset.x() >= 0 && offset.y() >= 0 && offset.x() < native_size.width() &&
        offset.y() < native_size.height()) {
      holder = screen;
      break;
    }
  }
  if (!holder) {
    return native_point;
  }
  const QPointF origin = QRectF(holder->geometry()).topLeft();
  // For a screen at (1920, 0) with ratio 2, pixel (2500, 300) becomes (1920 + 580 / 2, 150) =
  // (2210, 150).
  return origin + (native_point - origin) / holder->devicePixelRatio();
}

QList<QRectF> screenFrames() {
  QList<QRectF> frames;
  const auto screens = QGuiApplication::screens();
  for (QScreen* screen : screens) {
    frames.append(fromQtGlobal(QRectF(screen->geometry())));
  }
  return frames;
}

QRectF mainScreenFrame() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? fromQtGlobal(QRectF(screen->geometry())) : QRectF();
}

QPointF pointerLocation() {
  return fromQtGlobal(QPointF(QCursor::pos()));
}

// Unlike QRectF::contains, this leaves out the far edges, so a point on a shared border belongs to
// one frame only. With y up, top() is the lower edge.
bool frameContains(const QRectF& frame, const QPointF& point) {
  return point.x() >= frame.left() && point.x() < frame.left() + frame.width() &&
         point.y() >= frame.top() && point.y() < frame.top() + frame.height();
}

}  // namespace ui
