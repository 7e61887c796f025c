#pragma once

#include <QColor>
#include <QRectF>

namespace ui {
class Canvas;
}

namespace trellis {

// The fixed colours of the self-drawn controls.
namespace colors {

// Ends of the hot gradient, left to right.
inline const QColor kHotLeft(45, 151, 249);
inline const QColor kHotRight(71, 179, 251);
inline const QColor kTitleGrey(79, 79, 79);
inline const QColor kBorderGrey(211, 211, 211);
inline const QColor kImageBorderGrey(153, 153, 153);
// Background of a disabled button, and of the white style's hot states.
inline const QColor kDisabledFill(246, 246, 246);
inline const QColor kSeparatorGrey(229, 229, 229);
inline const QColor kTrackGrey(220, 220, 220);
inline const QColor kLinkBlue(71, 179, 251);

// Text of a disabled control: the platform's grey.
QColor disabledText();

// The hot look of buttons, menu items and the progress fill: a left-to-right gradient.
void fillHotGradient(ui::Canvas& canvas, const QRectF& rect, double radius);

}  // namespace colors
}  // namespace trellis
