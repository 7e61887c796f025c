/*
 * Draws the hover state kept by the base class as an image. The setters store their value and
 * request a repaint, and paintEvent chooses the image afresh through shownImage(), so a state
 * change needs nothing more than the base class's own update().
 */
#include "lumora/widgets/hover_image_button.h"

#include <QPainter>

namespace lumora {

HoverImageButton::HoverImageButton(QWidget* parent) : HoverButton(parent) {}

void HoverImageButton::setDefaultImage(const QImage& image) {
  defaultImage_ = image;
  update();
}

void HoverImageButton::setHoverImage(const QImage& image) {
  hoverImage_ = image;
  update();
}

void HoverImageButton::setPressedImage(const QImage& image) {
  pressedImage_ = image;
  update();
}

void HoverImageButton::setBackgroundColor(const QColor& colour) {
  background_ = colour;
  update();
}

void HoverImageButton::setDisableActivationOnClick(bool disable) {
  disableActivationOnClick_ = disable;
  // A click must not raise the window: the button takes no focus and no activation.
  setAttribute(Qt::WA_ShowWithoutActivating, disable);
}

// A state without an image of its own falls back to the default one.
const QImage& HoverImageButton::shownImage() const {
  if (hoverState() == 1 && !hoverImage_.isNull()) {
    return hoverImage_;
  }
  if (hoverState() == 2 && !pressedImage_.isNull()) {
    return pressedImage_;
  }
  return defaultImage_;
}

void HoverImageButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (background_.isValid()) {
    painter.fillRect(rect(), background_);
  }
  const QImage& image = shownImage();
  if (image.isNull()) {
    return;
  }
  // An image too large is shrunk in proportion, a smaller one is never enlarged: 80 by 40 in a 40
  // by 40 button becomes 40 by 20, drawn from y 10.
  QSizeF size = image.deviceIndependentSize();
  if (size.width() > width() || size.height() > height()) {
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
  }
  const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.drawImage(target, image);
}

}  // namespace lumora
