#pragma once

#include <QPointF>
#include <QSizeF>

#include <cstdint>

namespace trellis {

// Placement by `location` code: which corner of a window sits on its anchor point.
// 1 lower-left, 2 upper-left, 3 lower-right, 4 upper-right; 0 is left to each caller (a
// controller centres, a panel treats it as 1), and any other code anchors like 1.

// True when the anchor is on the window's top edge (codes 2 and 4).
bool anchorsTopEdge(int32_t location);
// True when the anchor is on the window's right edge (codes 3 and 4).
bool anchorsRightEdge(int32_t location);

// The lower-left corner of a window of `size` placed on `anchor` by `location`.
QPointF anchoredWindowOrigin(const QPointF& anchor, int32_t location, const QSizeF& size);

}  // namespace trellis
