/*
 * Turns pointer events into a button state and a click. The tracking area reports entering and
 * leaving, which set hover and normal; a left press arms tracking_click_, and the matching release
 * disarms it and goes through performClick(), the same path accessibility uses. Handlers of
 * `clicked` may destroy the button, so code after the signal checks a QPointer first.
 */
#include "trellis/ui/widgets/push_button.h"

#include <QMouseEvent>
#include <QPointer>

#include "trellis/ui/widgets/accessible_control_adaptor.h"
#include "trellis/ui/widgets/control_tracking.h"

namespace trellis {

PushButton::PushButton(const QRectF& frame, QWidget* parent)
    : ui::View(frame, parent),
      trackingArea_(std::make_unique<ui::TrackingArea>(this, kControlTrackingOptions, this)) {
  AccessibleControlAdaptor::install();
}

PushButton::~PushButton() = default;

void PushButton::setTitle(const QString& title) {
  title_ = title;
  update();
}

void PushButton::setBordered(bool bordered) {
  bordered_ = bordered;
  update();
}

void PushButton::setButtonState(int32_t state) {
  if (mouse_state_.set(state)) {
    update();
  }
}

void PushButton::performClick() {
  if (!isEnabled()) {
    return;
  }
  // The action may close the dialog and with it this button.
  QPointer<PushButton> alive(this);
  emit clicked();
  if (alive) {
    clickCompleted();
  }
}

QAccessible::Role PushButton::accessibleRole() const {
  return QAccessible::Button;
}

QString PushButton::accessibleTitle() const {
  return title_;
}

void PushButton::mouseEntered(const ui::PointerEvent&) {
  setButtonState(PointerState::kHover);
}

void PushButton::mouseExited(const ui::PointerEvent&) {
  setButtonState(PointerState::kNormal);
}

void PushButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    ui::View::mousePressEvent(event);
    return;
  }
  // Remembers that the press began here; a release without it is passed to the base class and
  // never clicks.
  tracking_click_ = true;
  event->accept();
}

void PushButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !tracking_click_) {
    ui::View::mouseReleaseEvent(event);
    return;
  }
  tracking_click_ = false;
  event->accept();
  // performClick() may delete this object, after which no member may be touched.
  QPointer<PushButton> alive(this);
  if (rect().contains(event->position().toPoint())) {
    performClick();
  }
  if (alive) {
    setButtonState(PointerState::kPressed);
  }
}

void PushButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Forgets a press in progress, so a button disabled and enabled again while held doesn't click
    // on release.
    tracking_click_ = false;
    update();
  }
  ui::View::changeEvent(event);
}

}  // namespace trellis
