/*
 * Turns bottom-left rectangles and points into Qt's top-left form with toQt() before handing them
 * to a QPainter, so the height given at construction has to match the surface painted on. The
 * painter is either made here and deleted with the canvas, or borrowed between a save() and a
 * restore(). A pen, font or clip set by one call stays on it for the next, while the scaled and
 * rotated image calls put the state back.
 */
#include "platform/ui/canvas.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainterPath>

#include <numbers>

namespace ui {
namespace {

QPainterPath roundedPath(const QRectF& rect, double radius) {
  QPainterPath path;
  if (radius > 0) {
    path.addRoundedRect(rect, radius, radius);
  } else {
    path.addRect(rect);
  }
  return path;
}

}  // namespace

Canvas::Canvas(QPaintDevice* device)
    : painter_(new QPainter(device)), owns_painter_(true), height_(device->height()) {
  painter_->setRenderHint(QPainter::Antialiasing);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform);
}

Canvas::Canvas(QPainter& painter, double height)
    : painter_(&painter), owns_painter_(false), height_(height) {
  // Paired with the restore() in the destructor: the hints set here, and later pens, fonts and
  // clips, do not leak into the caller's painting.
  painter_->save();
  painter_->setRenderHint(QPainter::Antialiasing);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform);
}

// Deleting an owned painter ends painting on the device, so an image should be read after the
// canvas is gone. A borrowed painter must still be active here for restore() to work.
Canvas::~Canvas() {
  if (owns_painter_) {
    delete painter_;
  } else {
    painter_->restore();
  }
}

QRectF Canvas::toQt(const QRectF& rect) const {
  // Qt wants the top edge, hence the height is subtracted too: on a surface 50 high, a rectangle
  // at y 0 with height 10 starts at 50 - 0 - 10 = 40.
  return {rect.x(), height_ - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPointF Canvas::toQt(const QPointF& point) const {
  return {point.x(), height_ - point.y()};
}

void Canvas::fillRect(const QRectF& rect, const QColor& color) {
  painter_->fillRect(toQt(rect), color);
}

void Canvas::fillRoundedRect(const QRectF& rect, double radius, const QColor& color) {
  painter_->fillPath(roundedPath(toQt(rect), radius), color);
}

void Canvas::strokeRoundedRect(const QRectF& rect,
                               double radius,
                               const QColor& color,
                               double line_width) {
  QPen pen(color);
  pen.setWidthF(line_width);
  painter_->strokePath(roundedPath(toQt(rect), radius), pen);
}

void Canvas::fillRoundedRectWithHorizontalGradient(const QRectF& rect,
                                                   double radius,
                                                   const QColor& left,
                                                   const QColor& right) {
  // The gradient is laid out in the painter's coordinates, so it uses the converted rectangle;
  // equal y values at both ends keep the colour constant down a column.
  const QRectF qt = toQt(rect);
  QLinearGradient gradient(qt.left(), 0, qt.right(), 0);
  gradient.setColorAt(0, left);
  gradient.setColorAt(1, right);
  painter_->fillPath(roundedPath(qt, radius), gradient);
}

void Canvas::strokeLine(const QPointF& from,
                        const QPointF& to,
                        const QColor& color,
                        double line_width) {
  QPen pen(color);
  pen.setWidthF(line_width);
  painter_->setPen(pen);
  painter_->drawLine(toQt(from), toQt(to));
}

void Canvas::clipToRoundedRect(const QRectF& rect, double radius) {
  // Intersecting means a second clip can narrow the first but not widen it.
  painter_->setClipPath(roundedPath(toQt(rect), radius), Qt::IntersectClip);
}

QSizeF Canvas::imageSize(const QImage& image) {
  // Pixels divided by the device pixel ratio: 12 x 8 pixels at ratio 2 give 6 x 4 points.
  return image.deviceIndependentSize();
}

void Canvas::drawImage(const QImage& image, const QPointF& origin) {
  if (image.isNull()) {
    return;
  }
  painter_->drawImage(toQt(QRectF(origin, imageSize(image))), image);
}

void Canvas::drawImageCentered(const QImage& image, const QRectF& rect) {
  // A null image needs no check here, as drawImage() returns early for it.
  const QSizeF size = imageSize(image);
  drawImage(image, QPointF(rect.x() + (rect.width() - size.width()) / 2,
                           rect.y() + (rect.height() - size.height()) / 2));
}

void Canvas::drawImageInRect(const QImage& image, const QRectF& rect) {
  if (image.isNull()) {
    return;
  }
  painter_->save();
  // A caller can change hints through painter(), so smoothing is set again for this call, inside
  // the save and restore.
  painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  painter_->drawImage(toQt(rect), image);
  painter_->restore();
}

void Canvas::drawImageRotatedClockwise(const QImage& image, const QRectF& rect, double radians) {
  if (image.isNull()) {
    return;
  }
  const QRectF qt = toQt(rect);
  painter_->save();
  painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  // Qt's y axis points down, so a positive turn is clockwise on screen.
  painter_->translate(qt.center());
  // QPainter takes degrees: pi / 2 radians become 90. The origin now sits at the rectangle's
  // centre, which is why the image is drawn from minus half its width and height.
  painter_->rotate(radians * 180.0 / std::numbers::pi);
  painter_->drawImage(QRectF(-qt.width() / 2, -qt.height() / 2, qt.width(), qt.height()), image);
  painter_->restore();
}

QRectF Canvas::fitImageRect(const QSizeF& image_size, const QRectF& bounds) {
  QSizeF size = image_size;
  // One side too large is enough to scale. For example, 200 x 100 in bounds of 100 x 100 becomes
  // 100 x 50, placed 25 above the lower edge; a smaller image keeps its size.
  if (size.width() > bounds.width() || size.height() > bounds.height()) {
    size.scale(bounds.size(), Qt::KeepAspectRatio);
  }
  return QRectF(QPointF(bounds.x() + (bounds.width() - size.width()) / 2,
                        bounds.y() + (bounds.height() - size.height()) / 2),
                size);
}

void Canvas::drawText(const QString& text,
                      const QRectF& rect,
                      const QFont& font,
                      const QColor& color,
                      Qt::Alignment alignment,
                      bool elide) {
  if (text.isEmpty()) {
    return;
  }
  const QRectF qt = toQt(rect);
  QString shown = text;
  if (elide) {
    shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, qt.width());
  }
  painter_->setFont(font);
  painter_->setPen(color);
  // The rectangle is already flipped while the painter is not, so Qt's alignment flags keep their
  // on-screen meaning. Single-line mode treats line breaks as spaces.
  painter_->drawText(qt, static_cast<int>(alignment) | Qt::TextSingleLine, shown);
}

}  // namespace ui
