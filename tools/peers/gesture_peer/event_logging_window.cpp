/*
 * Turns the Qt events of one window into single log lines, with pointer and window positions in
 * global coordinates. The handlers differ only in the word they put first and in the details they
 * pass to the shared write helpers. Each line ends with the window title, so windows sharing one
 * log can be told apart. The log is held by reference and has to outlive the window.
 */
#include "tools/peers/gesture_peer/event_logging_window.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QStringList>

#include "tools/peers/gesture_peer/event_log.h"

namespace {

// Buttons beyond the three named ones, such as back and forward, all become "other".
QString buttonName(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return "left";
    case Qt::RightButton:
      return "right";
    case Qt::MiddleButton:
      return "middle";
    default:
      return "other";
  }
}

// The order is fixed by the code, not by which key went down first: Shift then Ctrl still gives
// "ctrl+shift". "none" keeps the field from being empty, so the title stays in the same place on
// the line.
QString modifierNames(Qt::KeyboardModifiers modifiers) {
  QStringList names;
  if (modifiers & Qt::ControlModifier) {
    names << "ctrl";
  }
  if (modifiers & Qt::AltModifier) {
    names << "alt";
  }
  if (modifiers & Qt::ShiftModifier) {
    names << "shift";
  }
  if (modifiers & Qt::MetaModifier) {
    names << "meta";
  }
  return names.isEmpty() ? "none" : names.join('+');
}

}  // namespace

EventLoggingWindow::EventLoggingWindow(const QString& title, EventLog& log) : log_(log) {
  setWindowTitle(title);
  setObjectName(title);
}

void EventLoggingWindow::mousePressEvent(QMouseEvent* event) {
  writePointer("press", event);
}

void EventLoggingWindow::mouseReleaseEvent(QMouseEvent* event) {
  writePointer("release", event);
}

void EventLoggingWindow::mouseMoveEvent(QMouseEvent* event) {
  // Without mouse tracking, moves arrive only with a button held: drags.
  const QPoint global = event->globalPosition().toPoint();
  log_.write(QString("drag %1 %2 %3").arg(global.x()).arg(global.y()).arg(windowTitle()));
}

void EventLoggingWindow::keyPressEvent(QKeyEvent* event) {
  writeKey("key_press", event);
}

void EventLoggingWindow::keyReleaseEvent(QKeyEvent* event) {
  writeKey("key_release", event);
}

void EventLoggingWindow::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint global = event->globalPos();
  log_.write(QString("context_menu %1 %2 %3").arg(global.x()).arg(global.y()).arg(windowTitle()));
}

// The event carries no new state, so isActiveWindow() is asked for it.
void EventLoggingWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    log_.write(QString("%1 %2").arg(isActiveWindow() ? "active" : "inactive", windowTitle()));
  }
  QWidget::changeEvent(event);
}

void EventLoggingWindow::showEvent(QShowEvent* event) {
  // Written on showing because moves and resizes are not logged while the window is hidden.
  QWidget::showEvent(event);
  writeGeometry();
}

void EventLoggingWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (isVisible()) {
    writeGeometry();
  }
}

void EventLoggingWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) {
    writeGeometry();
  }
}

void EventLoggingWindow::writePointer(const char* what, QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  // Gives for example "press left 120 200 TITLE". The title is filled in last, so a "%1" inside it
  // is not taken for a placeholder by a later arg().
  log_.write(QString("%1 %2 %3 %4 %5")
                 .arg(what, buttonName(event->button()))
                 .arg(global.x())
                 .arg(global.y())
                 .arg(windowTitle()));
}

void EventLoggingWindow::writeKey(const char* what, QKeyEvent* event) {
  // key() leaves the modifiers out, so Ctrl+A is logged as "A" with "ctrl" in the next field.
  const QString key = QKeySequence(event->key()).toString();
  log_.write(
      QString("%1 %2 %3 %4").arg(what, key, modifierNames(event->modifiers()), windowTitle()));
}

void EventLoggingWindow::writeGeometry() {
  // The window's own area in global coordinates: where a test can aim.
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  log_.write(QString("window %1 %2 %3 %4 %5")
                 .arg(origin.x())
                 .arg(origin.y())
                 .arg(width())
                 .arg(height())
                 .arg(windowTitle()));
}
