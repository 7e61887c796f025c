/*
 * Moves a window from an event filter that is also the window's child object. That child's
 * presence is the enabled state, so no separate flag is kept and the window's destruction cleans
 * it up. A drag runs from press through moves to release, with the starting points held in
 * between.
 */
#include "platform/ui/window_background_mover.h"

#include <QMouseEvent>
#include <QWidget>

namespace ui {

void WindowBackgroundMover::setEnabled(QWidget* window, bool enabled) {
  WindowBackgroundMover* mover = of(window);
  if (enabled && !mover) {
    new WindowBackgroundMover(window);  // owned by the window
  } else if (!enabled && mover) {
    delete mover;
  }
}

bool WindowBackgroundMover::isEnabled(const QWidget* window) {
  return of(window) != nullptr;
}

WindowBackgroundMover::WindowBackgroundMover(QWidget* window) : QObject(window), window_(window) {
  window_->installEventFilter(this);
}

WindowBackgroundMover* WindowBackgroundMover::of(const QWidget* window) {
  // Direct children only, so a mover belonging to a widget nested deeper is not taken for this
  // window's.
  return window->findChild<WindowBackgroundMover*>(QString(), Qt::FindDirectChildrenOnly);
}

bool WindowBackgroundMover::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) {
    return QObject::eventFilter(watched, event);
  }
  // Presses and moves reach the window only when the widgets under the pointer let them pass.
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        moving_ = true;
        // Global coordinates are needed because a local position shifts as the window itself
        // moves.
        press_global_ = mouse->globalPosition().toPoint();
        press_window_position_ = window_->pos();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (moving_ && (mouse->buttons() & Qt::LeftButton)) {
        // Each move is reckoned from the press, so rounding does not build up: a window at 100,100
        // whose pointer has gone 30,40 lands at 130,140.
        window_->move(press_window_position_ + (mouse->globalPosition().toPoint() - press_global_));
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        moving_ = false;
      }
      break;
    case QEvent::Hide:
      // A hidden window may miss the release, so hiding ends the drag too.
      moving_ = false;
      break;
    default:
      break;
  }
  // The base filter returns false, so the window still handles the event itself.
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
