/*
 * Paints a rounded rectangle and then its border along the same outline, in that order because the
 * fill would otherwise cover the border's inner half.
 */
#include "trellis/dialogs/common/field_box.h"

#include "platform/ui/canvas.h"

namespace trellis {
namespace {

constexpr double kRadius = 4;
const QColor kFill(244, 244, 244);
const QColor kBorder(200, 200, 200);

}  // namespace

void FieldBox::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  // Half a point in from the edges, a one-point stroke lies wholly inside the bounds instead of
  // being half clipped.
  const QRectF outline = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
  canvas.fillRoundedRect(outline, kRadius, kFill);
  canvas.strokeRoundedRect(outline, kRadius, kBorder);
}

}  // namespace trellis
