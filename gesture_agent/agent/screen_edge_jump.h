#pragma once

#include <QPointF>
#include <QRectF>

namespace gesture {

// The pointer jumped from a screen edge to the screen's centre between two drags: `previous`
// lies within 30 points of an edge of `main_frame` and `current` within 30 points of its centre
// on both axes. Such a jump is the pointer being put back by software rather than moved by hand,
// and it ends the gesture. Screen coordinates.
bool isEdgeToCentreJump(const QPointF& previous, const QPointF& current, const QRectF& main_frame);

}  // namespace gesture
