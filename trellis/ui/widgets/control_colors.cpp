/*
 * Looks up the disabled text colour in the application's palette at each call and paints the hot
 * gradient between its two fixed end colours.
 */
#include "trellis/ui/widgets/control_colors.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/ui/canvas.h"

namespace trellis::colors {

QColor disabledText() {
  return QGuiApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
}

void fillHotGradient(ui::Canvas& canvas, const QRectF& rect, double radius) {
  canvas.fillRoundedRectWithHorizontalGradient(rect, radius, kHotLeft, kHotRight);
}

}  // namespace trellis::colors
