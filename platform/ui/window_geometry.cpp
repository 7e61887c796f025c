#include "platform/ui/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "platform/ui/screen_geometry.h"

namespace ui {

QRectF windowFrame(const QWidget* window) {
  return fromQtGlobal(QRectF(window->geometry()));
}

void setWindowFrame(QWidget* window, const QRectF& frame) {
  const QRectF qt = toQtGlobal(frame);
  window->setGeometry(static_cast<int>(std::lround(qt.x())), static_cast<int>(std::lround(qt.y())),
                      static_cast<int>(std::lround(qt.width())),
                      static_cast<int>(std::lround(qt.height())));
}

void setWindowFrameOrigin(QWidget* window, const QPointF& origin) {
  setWindowFrame(window, QRectF(origin, QSizeF(window->size())));
}

QPointF centredWindowOrigin(const QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QRectF area = screen ? fromQtGlobal(QRectF(screen->availableGeometry())) : QRectF();
  const QSizeF size(window->size());
  return {area.x() + (area.width() - size.width()) / 2,
          area.y() + (area.height() - size.height()) * 2 / 3};
}

QPointF locationInWindow(const QWidget* window, const QPointF& qt_global) {
  const QPointF local = qt_global - QPointF(window->geometry().topLeft());
  return {local.x(), window->height() - local.y()};
}

QPointF windowToScreen(const QWidget* window, const QPointF& window_point) {
  const QRectF frame = windowFrame(window);
  return {frame.x() + window_point.x(), frame.y() + window_point.y()};
}

}  // namespace ui
