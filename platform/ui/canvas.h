#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace ui {

// Painting in bottom-left coordinates (y up) onto a widget or image of a given height. Shapes are
// flipped by hand and text is laid out upright, never through a flipped transform.
class Canvas {
 public:
  // Paints on `device` (a widget inside its paintEvent, or an image); its height is the flip axis.
  explicit Canvas(QPaintDevice* device);
  // Paints through a painter the caller owns, flipping around `height`.
  Canvas(QPainter& painter, double height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  QPainter& painter() { return *painter_; }
  double height() const { return height_; }

  QRectF toQt(const QRectF& rect) const;
  QPointF toQt(const QPointF& point) const;

  void fillRect(const QRectF& rect, const QColor& color);
  // `radius` 0 gives square corners.
  void fillRoundedRect(const QRectF& rect, double radius, const QColor& color);
  // A line of `line_width` centred on the outline of `rect` (inset the rectangle by half the
  // width to keep the line inside a bound).
  void strokeRoundedRect(const QRectF& rect,
                         double radius,
                         const QColor& color,
                         double line_width = 1.0);
  // Left-to-right gradient from `left` at the rectangle's left edge to `right` at its right edge.
  void fillRoundedRectWithHorizontalGradient(const QRectF& rect,
                                             double radius,
                                             const QColor& left,
                                             const QColor& right);
  void strokeLine(const QPointF& from,
                  const QPointF& to,
                  const QColor& color,
                  double line_width = 1.0);
  // Later drawing stays inside the rounded rectangle (until the canvas ends).
  void clipToRoundedRect(const QRectF& rect, double radius);

  // Draws the image at its own size in points (a high-density image counts by its pixel ratio)
  // with its lower-left corner at `origin`.
  void drawImage(const QImage& image, const QPointF& origin);
  // Draws the image at its own size, centred in `rect`.
  void drawImageCentered(const QImage& image, const QRectF& rect);
  // Draws the image scaled into `rect`, smoothly.
  void drawImageInRect(const QImage& image, const QRectF& rect);
  // Draws the image into `rect` turned clockwise by `radians` about the rectangle's centre.
  void drawImageRotatedClockwise(const QImage& image, const QRectF& rect, double radians);
  // Size of an image in points.
  static QSizeF imageSize(const QImage& image);
  // Where an image of `image_size` goes in `bounds`: centred at its own size, scaled down with its
  // proportions kept when it is larger.
  static QRectF fitImageRect(const QSizeF& image_size, const QRectF& bounds);

  // Draws `text` in `rect` with `alignment` as seen on screen (Qt::AlignTop is the top edge).
  // Text wider than the rectangle is cut at the end with an ellipsis when `elide` is set.
  void drawText(const QString& text,
                const QRectF& rect,
                const QFont& font,
                const QColor& color,
                Qt::Alignment alignment,
                bool elide = false);

 private:
  QPainter* painter_;
  bool owns_painter_;
  double height_;
};

}  // namespace ui
