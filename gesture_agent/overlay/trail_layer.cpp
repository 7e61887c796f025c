#include "gesture_agent/overlay/trail_layer.h"

#include <QBitmap>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace gesture {

TrailLayer::TrailLayer(QColor color, double line_width) : color_(color), line_width_(line_width) {}

void TrailLayer::reset() {
  drawn_ = 0;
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
    blank_ = true;
  }
  if (points.size() < 2 || drawn_ == points.size()) {
    return;
  }
  // The new stretch starts at the last point drawn, so the trail stays one unbroken line.
  const size_t first = drawn_ == 0 ? 0 : drawn_ - 1;
  QPolygonF stretch;
  stretch.reserve(static_cast<qsizetype>(points.size() - first));
  for (size_t i = first; i < points.size(); ++i) {
    stretch.append(QPointF(points[i].x(), size.height() - points[i].y()));
  }
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color_, line_width_, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  painter.drawPolyline(stretch);
  painter.end();
  blank_ = false;
  drawn_ = points.size();

  // Mitred corners reach out further than half the line width.
  const double reach = line_width_ * 2 + 2;
  const QRect changed = stretch.boundingRect()
                            .adjusted(-reach, -reach, reach, reach)
                            .toAlignedRect()
                            .intersected(image_.rect());
  if (!changed.isEmpty()) {
    const QBitmap covered = QBitmap::fromImage(image_.copy(changed).createAlphaMask());
    region_ += QRegion(covered).translated(changed.topLeft());
  }
}

}  // namespace gesture
