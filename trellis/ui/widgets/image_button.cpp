/*
 * Draws a button as the resource image chosen by its enabled flag and pointer state, over an
 * optional border. The setters store a value and request a repaint; the image is looked up by name
 * at paint time.
 */
#include "trellis/ui/widgets/image_button.h"

#include "platform/ui/canvas.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/control_colors.h"

namespace trellis {

ImageButton::ImageButton(const QRectF& frame, QWidget* parent) : PushButton(frame, parent) {}

void ImageButton::setNormalImageName(const std::string& name) {
  normalImageName_ = name;
  update();
}

void ImageButton::setHoverImageName(const std::string& name) {
  hoverImageName_ = name;
  update();
}

void ImageButton::setPressImageName(const std::string& name) {
  pressImageName_ = name;
  update();
}

void ImageButton::setDisableImageName(const std::string& name) {
  disableImageName_ = name;
  update();
}

void ImageButton::setRadius(double radius) {
  radius_ = radius;
  update();
}

void ImageButton::setEnableState(bool enabled) {
  setEnabled(enabled);
  update();
}

const std::string& ImageButton::currentImageName() const {
  // Being disabled wins over the pointer state, which may still be hover or pressed.
  if (!isEnabled()) {
    return disableImageName_;
  }
  switch (mouseState()) {
    case PointerState::kPressed:
      return pressImageName_;
    case PointerState::kHover:
      return hoverImageName_;
    default:
      return normalImageName_;
  }
}

QString ImageButton::accessibleTitle() const {
  // The fallback is the normal image's name, not the current one, so the accessible name does not
  // change with the pointer.
  return title().isEmpty() ? QString::fromStdString(normalImageName_) : title();
}

void ImageButton::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  if (isBordered()) {
    // The half-point inset puts the middle of a one-point line on pixel centres, so the border
    // stays sharp and inside the bounds.
    canvas.strokeRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), radius_,
                             colors::kImageBorderGrey);
  }
  const std::string& name = currentImageName();
  if (name.empty()) {
    return;
  }
  const QImage image = getImage(name);
  if (!image.isNull()) {
    canvas.drawImageCentered(image, bounds());
  }
}

}  // namespace trellis
