#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace ui {
class Canvas;
}

namespace trellis {

// Image drawing the canvas does not offer yet, in its bottom-left coordinates.

// Where an image of `image_size` goes in `bounds`: centred at its own size, scaled down with its
// proportions kept when it is larger (the platform image view's placement).
QRectF fitImageRect(const QSizeF& image_size, const QRectF& bounds);

// Draws `image` scaled into `rect`, smoothly.
void drawImageInRect(ui::Canvas& canvas, const QImage& image, const QRectF& rect);

// Draws `image` into `rect` turned clockwise by `radians` about the rectangle's centre.
void drawImageRotatedClockwise(ui::Canvas& canvas,
                               const QImage& image,
                               const QRectF& rect,
                               double radians);

}  // namespace trellis
