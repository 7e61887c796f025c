/*
 * Places and draws images on a canvas through its QPainter. Rectangles arrive in canvas
 * coordinates and go through `toQt` before painting, and the painter's state is saved and restored
 * around each drawing. Null images draw nothing.
 */
#include "trellis/ui/widgets/image_painting.h"

#include <QPainter>

#include <numbers>

#include "platform/ui/canvas.h"

namespace trellis {

QRectF fitImageRect(const QSizeF& image_size, const QRectF& bounds) {
  QSizeF size = image_size;
  // Only an image too large in some direction is scaled: 200 x 100 in 50 x 50 becomes 50 x 25,
  // centred with 12.5 free above and below.
  if (size.width() > bounds.width() || size.height() > bounds.height()) {
    size.scale(bounds.size(), Qt::KeepAspectRatio);
  }
  return QRectF(QPointF(bounds.x() + (bounds.width() - size.width()) / 2,
                        bounds.y() + (bounds.height() - size.height()) / 2),
                size);
}

void drawImageInRect(ui::Canvas& canvas, const QImage& image, const QRectF& rect) {
  if (image.isNull()) {
    return;
  }
  QPainter& painter = canvas.painter();
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(canvas.toQt(rect), image);
  painter.restore();
}

void drawImageRotatedClockwise(ui::Canvas& canvas,
                               const QImage& image,
                               const QRectF& rect,
                               double radians) {
  if (image.isNull()) {
    return;
  }
  const QRectF qt = canvas.toQt(rect);
  QPainter& painter = canvas.painter();
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Qt's y axis points down, so a positive turn is clockwise on screen.
  painter.translate(qt.center());
  // QPainter turns in degrees, so pi / 2 becomes 90.
  painter.rotate(radians * 180.0 / std::numbers::pi);
  // The origin now lies at the rectangle's centre, so the image is drawn from minus half its size
  // and turns about its middle.
  painter.drawImage(QRectF(-qt.width() / 2, -qt.height() / 2, qt.width(), qt.height()), image);
  painter.restore();
}

}  // namespace trellis
