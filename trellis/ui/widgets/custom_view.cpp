/*
 * Paints the view's whole area white on each paint event.
 */
#include "trellis/ui/widgets/custom_view.h"

#include "platform/ui/canvas.h"

namespace trellis {

void CustomView::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  canvas.fillRect(bounds(), Qt::white);
}

}  // namespace trellis
