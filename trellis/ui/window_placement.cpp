/*
 * Turns an anchor into a lower-left corner with y growing upwards: anchor (500, 400), code 4 and
 * size 200 x 100 give (300, 300).
 */
#include "trellis/ui/window_placement.h"

namespace trellis {

bool anchorsTopEdge(int32_t location) {
  return location == 2 || location == 4;
}

bool anchorsRightEdge(int32_t location) {
  return location == 3 || location == 4;
}

QPointF anchoredWindowOrigin(const QPointF& anchor, int32_t location, const QSizeF& size) {
  return {anchor.x() - (anchorsRightEdge(location) ? size.width() : 0),
          anchor.y() - (anchorsTopEdge(location) ? size.height() : 0)};
}

}  // namespace trellis
