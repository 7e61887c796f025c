#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <vector>

namespace gesture {

// The trail drawn so far, kept as an image to which only the points added since the last frame
// are drawn, together with the region of pixels it covers. Redrawing a trail of thousands of
// points on every frame would cost many times a frame's time.
class TrailLayer {
 public:
  TrailLayer(QColor color, double line_width);

  // Brings the image up to `points` (bottom-left coordinates of a view of `size`); starts over
  // when the size changed or after reset().
  void sync(const std::vector<QPointF>& points, const QSize& size);
  // Forgets what was drawn (a new trail begins).
  void reset();
  // Gives back the memory of the image and the region (a screen's worth) until the next sync.
  void release();

  const QImage& image() const { return image_; }
  // Pixels at least half opaque, in top-left image coordinates. Worked out when asked, from
  // what was drawn since the last time.
  const QRegion& region() const;

 private:
  QColor color_;
  double line_width_;
  QImage image_;
  mutable QRegion region_;
  mutable QRect unmeasured_;  // drawn but not yet in region_
  size_t drawn_ = 0;          // points already in the image
  bool blank_ = true;
};

}  // namespace gesture
