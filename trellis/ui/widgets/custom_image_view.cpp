/*
 * Turns changes of one pointer state into image loads. Tracking events and left presses feed that
 * state only while isAuto_ is set, whereas OnMouseChanged feeds it regardless; both routes meet in
 * setMouseState. Nothing is loaded until setImageOnMouseType has supplied the three names.
 */
#include "trellis/ui/widgets/custom_image_view.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>

#include "trellis/ui/widgets/control_tracking.h"

namespace trellis {

CustomImageView::CustomImageView(const QRectF& frame, QWidget* parent)
    : ImageView(frame, parent),
      trackingArea_(std::make_unique<ui::TrackingArea>(this, kControlTrackingOptions, this)) {}

void CustomImageView::setImageOnMouseType(const std::string& normal,
                                          const std::string& hover,
                                          const std::string& pressed) {
  normalImageName_ = normal;
  hoverImageName_ = hover;
  pressImageName_ = pressed;
  isImageChanged_ = true;
  // Goes by the current state, so names replaced during a hover show the new hover image at once.
  showStateImage();
}

void CustomImageView::setIsAuto(bool is_auto) {
  isAuto_ = is_auto;
}

void CustomImageView::OnMouseChanged(int32_t state) {
  setMouseState(state);
}

QAccessible::Role CustomImageView::accessibleRole() const {
  return QAccessible::Button;
}

void CustomImageView::mouseEntered(const ui::PointerEvent&) {
  if (isAuto_) {
    setMouseState(PointerState::kHover);
  }
}

void CustomImageView::mouseExited(const ui::PointerEvent&) {
  if (isAuto_) {
    setMouseState(PointerState::kNormal);
  }
}

void CustomImageView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    ImageView::mousePressEvent(event);
    return;
  }
  // Without an action of its own the press belongs to what holds it (the row it sits in).
  event->setAccepted(isSignalConnected(QMetaMethod::fromSignal(&CustomImageView::clicked)));
  if (isAuto_) {
    setMouseState(PointerState::kPressed);
  }
  // Comes after the state change, so a slot that reads mouseState() already sees kPressed. Release
  // does not reset the state; the next enter, exit or OnMouseChanged does.
  emit clicked();
}

void CustomImageView::setMouseState(int32_t state) {
  if (mouse_state_.set(state)) {
    showStateImage();
  }
}

void CustomImageView::showStateImage() {
  if (!isImageChanged_) {
    return;
  }
  switch (mouse_state_.value()) {
    case PointerState::kHover:
      loadImageNamed(hoverImageName_);
      break;
    case PointerState::kPressed:
      loadImageNamed(pressImageName_);
      break;
    // Any value other than hover or pressed falls back to the normal image.
    default:
      loadImageNamed(normalImageName_);
      break;
  }
}

}  // namespace trellis
