/*
 * Turns an image by adding a fixed step to an angle at each timer tick and drawing the image
 * rotated by that angle at the next repaint.
 */
#include "trellis/ui/widgets/animation_image_view.h"

#include <numbers>

#include "platform/ui/canvas.h"

namespace trellis {

AnimationImageView::AnimationImageView(const QRectF& frame, QWidget* parent)
    : ImageView(frame, parent) {
  connect(&timer_, &QTimer::timeout, this, &AnimationImageView::advance);
  timer_.start(kTickMilliseconds);
}

AnimationImageView::~AnimationImageView() {
  timer_.stop();
}

void AnimationImageView::advance() {
  angle_ += kStepRadians;
  if (angle_ > 2 * std::numbers::pi) {
    // Subtracting a full turn keeps the remainder and so the even pace: step 21 reaches 6.3, which
    // becomes about 0.017.
    angle_ -= 2 * std::numbers::pi;
  }
  update();
}

void AnimationImageView::setImage(const QImage& image) {
  angle_ = 0;
  ImageView::setImage(image);
}

void AnimationImageView::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  canvas.drawImageRotatedClockwise(image(), imageRect(), angle_);
}

}  // namespace trellis
