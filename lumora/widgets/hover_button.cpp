/*
 * Turns pointer events into the states 0, 1 and 2 and a release over the button into a click.
 * Moves and tracking changes go through one check that combines hit test and press, and a change
 * of state triggers the repaint. A press ends either in a release or, when a delegate is set, in a
 * drag.
 */
#include "lumora/widgets/hover_button.h"

#include <QEnterEvent>
#include <QMouseEvent>

#include <cstdlib>

#include "lumora/lumora.h"

namespace lumora {

HoverButton::HoverButton(QWidget* parent) : QAbstractButton(parent) {
  // Without this, Qt sends moves just while a mouse button is down, and hovering could not follow
  // the hitbox.
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
}

HoverButton::~HoverButton() {
  trackingEnabled_ = false;
}

void HoverButton::setHoverState(int state) {
  if (state != hoverState_) {
    hoverState_ = state;
    update();
  }
}

void HoverButton::setTrackingEnabled(bool enabled) {
  if (enabled != trackingEnabled_) {
    trackingEnabled_ = enabled;
    trackingChanged();
  }
}

// QWidget's setEnabled is not virtual: a call through a base pointer bypasses this one and its
// state update.
void HoverButton::setEnabled(bool enabled) {
  if (enabled != isEnabled()) {
    QAbstractButton::setEnabled(enabled);
    trackingChanged();
  }
}

void HoverButton::trackingChanged() {
  if (!tracking()) {
    setHoverState(0);
  } else {
    // Tracking again: the pointer may be over the button already.
    checkImageState(mapFromGlobal(QCursor::pos()));
  }
}

void HoverButton::setAccessibilityTitle(const QString& title) {
  setAccessibleName(title);
}

bool HoverButton::hitButton(const QPoint& pos) const {
  const QRectF box = hitbox();
  if (!box.isEmpty() && box.contains(pos)) {
    return true;
  }
  return QAbstractButton::hitButton(pos);
}

void HoverButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  if (tracking()) {
    setHoverState(1);
  }
}

void HoverButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  if (tracking()) {
    setHoverState(0);
  }
}

void HoverButton::checkImageState(const QPoint& pointer) {
  if (!tracking()) {
    return;
  }
  const bool hit = hitButton(pointer);
  setHoverState(hit && mouseDown_ ? 2 : hit ? 1 : 0);
}

void HoverButton::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) {
    event->ignore();
    return;
  }
  mouseDown_ = true;
  press_position_ = event->position().toPoint();
  setHoverState(2);
  event->accept();
}

void HoverButton::mouseMoveEvent(QMouseEvent* event) {
  if (!mouseDown_) {
    checkImageState(event->position().toPoint());
    return;
  }
  const QPoint moved = event->position().toPoint() - press_position_;
  if (dragDelegate_ &&
      (std::abs(moved.x()) > kDragDistance || std::abs(moved.y()) > kDragDistance)) {
    // The press is forgotten before the delegate runs, so a later release is ignored and does not
    // click.
    mouseDown_ = false;
    setHoverState(0);
    dragDelegate_->beginDragFromHoverButton(this, event);
    return;
  }
  const bool hit = hitButton(event->position().toPoint());
  setHoverState(hit ? 2 : 0);
}

void HoverButton::mouseReleaseEvent(QMouseEvent* event) {
  if (!mouseDown_) {
    event->ignore();
    return;
  }
  // Read before checkImageState below, which replaces the pressed state.
  const bool released_over_button = hoverState_ == 2 && hitButton(event->position().toPoint());
  mouseDown_ = false;
  checkImageState(event->position().toPoint());
  // The click goes out last, when the button's own state is already settled for its handlers.
  if (released_over_button) {
    click();
  }
}

void HoverButton::keyPressEvent(QKeyEvent* event) {
  // Keys belong to the window (the canvas's shortcuts), not to the buttons.
  event->ignore();
}

}  // namespace lumora
