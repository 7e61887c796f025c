/*
 * Converts between a top-level widget's Qt geometry, which includes the margin, and its content
 * frame, which does not. Reading a frame shrinks the geometry by the margin and writing one grows
 * it again, so the two undo each other up to rounding.
 */
#include "platform/ui/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <cmath>

#include "platform/ui/screen_geometry.h"

namespace ui {

namespace {

QSizeF contentSize(const QWidget* window) {
  const int margin = windowMargin(window);
  return QSizeF(window->width() - 2 * margin, window->height() - 2 * margin);
}

}  // namespace

int windowMargin(const QWidget* window) {
  const QVariant margin = window->property(kWindowMarginProperty);
  return margin.isValid() ? margin.toInt() : 0;
}

void setWindowMargin(QWidget* window, int margin) {
  if (margin == windowMargin(window)) {
    return;
  }
  // Read before the property changes, since windowFrame subtracts the current margin. Going from 0
  // to 10 around 200 x 100 content makes the widget 220 x 120 with the content in place.
  const QRectF frame = windowFrame(window);
  // A view places itself and its subviews anew when it hears of the change.
  window->setProperty(kWindowMarginProperty, margin);
  setWindowFrame(window, frame);
}

QRectF windowFrame(const QWidget* window) {
  const int margin = windowMargin(window);
  return fromQtGlobal(QRectF(window->geometry()).adjusted(margin, margin, -margin, -margin));
}

void setWindowFrame(QWidget* window, const QRectF& frame) {
  const int margin = windowMargin(window);
  const QRectF qt = toQtGlobal(frame).adjusted(-margin, -margin, margin, margin);
  window->setGeometry(static_cast<int>(std::lround(qt.x())), static_cast<int>(std::lround(qt.y())),
                      static_cast<int>(std::lround(qt.width())),
                      static_cast<int>(std::lround(qt.height())));
}

void setWindowFrameOrigin(QWidget* window, const QPointF& origin) {
  setWindowFrame(window, QRectF(origin, contentSize(window)));
}

QPointF centredWindowOrigin(const QWidget* window) {
  // With no screen at all the area is empty and the window is centred about the origin.
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRectF area = screen ? fromQtGlobal(QRectF(screen->availableGeometry())) : QRectF();
  const QSizeF size = contentSize(window);
  // With y up, 300 of free height leaves 200 below the window and 100 above.
  return {area.x() + (area.width() - size.width()) / 2,
          area.y() + (area.height() - size.height()) * 2 / 3};
}

QPointF locationInWindow(const QWidget* window, const QPointF& qt_global) {
  const int margin = windowMargin(window);
  const QPointF local = qt_global - QPointF(window->geometry().topLeft()) - QPointF(margin, margin);
  // A point 10 below the top of content 100 high gets y 90.
  return {local.x(), contentSize(window).height() - local.y()};
}

QPointF windowToScreen(const QWidget* window, const QPointF& window_point) {
  const QRectF frame = windowFrame(window);
  return {frame.x() + window_point.x(), frame.y() + window_point.y()};
}

}  // namespace ui
