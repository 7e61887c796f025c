#include "gesture_agent/overlay/trail_layer.h"

#include <QBitmap>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace gesture {

TrailLayer::TrailLayer(QColor color, double line_width) : color_(color), line_width_(line_width) {}

void TrailLayer::reset() {
  drawn_ = 0;
}

void TrailLayer::release() {
  image_ = QImage();
  region_ = QRegion();
  unmeasured_ = QRect();
  drawn_ = 0;
  blank_ = true;
}

void TrailLayer::sync(const std::vector<QPointF>& points, const QSize& size) {
  if (image_.size() != size) {
    image_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    drawn_ = 0;
    blank_ = false;
  }
  if (drawn_ > points.size()) {
    drawn_ = 0;
  }
  if (drawn_ == 0 && !blank_) {
    image_.fill(Qt::transparent);
    region_ = QRegion();
    unmeasured_ = QRect();
    blank_ = true;
  }
  if (points.size() < 2 || drawn_ == points.size()) {
    return;
  }
  // The new stretch starts at the last point drawn, so the trail stays one unbroken line. It is
  // drawn as separate segments: stroking one path through thousands of points, which crosses
  // itself, costs several times more, and at the pointer's small steps the joins look the same.
  const size_t first = drawn_ == 0 ? 0 : drawn_ - 1;
  const auto flipped = [&](const QPointF& point) {
    return QPointF(point.x(), size.height() - point.y());
  };
  std::vector<QLineF> segments;
  segments.reserve(points.size() - first - 1);
  QPointF low = flipped(points[first]);
  QPointF high = low;
  for (size_t i = first + 1; i < points.size(); ++i) {
    segments.emplace_back(flipped(points[i - 1]), flipped(points[i]));
    const QPointF& end = segments.back().p2();
    low = {std::min(low.x(), end.x()), std::min(low.y(), end.y())};
    high = {std::max(high.x(), end.x()), std::max(high.y(), end.y())};
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color_, line_width_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.drawLines(segments.data(), static_cast<int>(segments.size()));
  painter.end();
  blank_ = false;
  drawn_ = points.size();

  const double reach = line_width_ + 2;
  unmeasured_ |= QRectF(low, high)
                     .adjusted(-reach, -reach, reach, reach)
                     .toAlignedRect()
                     .intersected(image_.rect());
}

const QRegion& TrailLayer::region() const {
  if (!unmeasured_.isEmpty()) {
    const QBitmap covered = QBitmap::fromImage(image_.copy(unmeasured_).createAlphaMask());
    region_ += QRegion(covered).translated(unmeasured_.topLeft());
    unmeasured_ = QRect();
  }
  return region_;
}

}  // namespace gesture
