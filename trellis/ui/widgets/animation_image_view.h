#pragma once

#include <QTimer>

#include "trellis/ui/widgets/image_view.h"

namespace trellis {

// A spinner: its image turns clockwise about the view's centre by 0.3 radians every 0.2 seconds
// from construction until destruction. A new image starts again from the upright position.
class AnimationImageView : public ImageView {
  Q_OBJECT

 public:
  static constexpr int kTickMilliseconds = 200;
  static constexpr double kStepRadians = 0.3;

  explicit AnimationImageView(const QRectF& frame, QWidget* parent = nullptr);
  ~AnimationImageView() override;

  // The current turn, clockwise, in radians within [0, 2π].
  double angle() const { return angle_; }
  // One tick of the timer.
  void advance();
  const QTimer& timer() const { return timer_; }

  // ImageView:
  void setImage(const QImage& image) override;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer timer_;
  double angle_ = 0;
};

}  // namespace trellis
