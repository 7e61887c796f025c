#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace trellis {

// Frame of the first screen in `frames` that holds `point` (left and bottom edges inside, right
// and top outside), or `main_frame` when none does. All in bottom-left global coordinates.
QRectF screenFrameContaining(const QPointF& point,
                             const QList<QRectF>& frames,
                             const QRectF& main_frame);

// The screen under the pointer, logged as the host's lookup is.
QRectF getCurScreenRect();

}  // namespace trellis
