#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

namespace ui {
class Canvas;
class View;
}  // namespace ui

namespace trellis {

class CustomLabel;
class ImageButton;

// Pieces the update and about windows share: their links, their centred row and their banner.

// Width a version text or link takes in its row: its text in the regular font plus 10.
double versionRowItemWidth(const QString& text, int font_size);

// A link label ("进入官网", "在线帮助"): centred text, white at 0.8 that turns white under the
// pointer, as wide as versionRowItemWidth.
CustomLabel* makeVersionLink(const QString& text,
                             int font_size,
                             double y,
                             double height,
                             QWidget* parent);

// The close button of both windows: a 15-point image button 20 points from the left of a strip
// across the top 60 points of `view`.
ImageButton* makeVersionCloseButton(ui::View* view);

// Places `row` on one line centred in `width`, `gap` apart; each item keeps its y and height.
void centerVersionRow(const std::vector<ui::View*>& row, double width, double gap);

// Draws `banner` over `area`, clipped to rounded top corners of `radius`.
void paintVersionBanner(ui::Canvas& canvas,
                        const QImage& banner,
                        const QRectF& area,
                        double radius);

// White separators of 0.5 × 12 points, 4 points right of each frame, centred on it vertically.
void paintSeparatorsAfter(ui::Canvas& canvas, const std::vector<QRectF>& frames);

}  // namespace trellis
