/*
 * Picks the screen frame that holds a point, taking the first match in list order, and applies
 * this to the live pointer position.
 */
#include "trellis/base/screen_lookup.h"

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"

namespace trellis {

QRectF screenFrameContaining(const QPointF& point,
                             const QList<QRectF>& frames,
                             const QRectF& main_frame) {
  for (const QRectF& frame : frames) {
    if (ui::frameContains(frame, point)) {
      return frame;
    }
  }
  // Reached for an empty list too, or for a point in a gap beside screens of unequal height.
  return main_frame;
}

QRectF getCurScreenRect() {
  TRELLIS_ASSERT_MAIN_THREAD();
  const QPointF pointer = ui::pointerLocation();
  platform::logf("[base] getScreen mouseLocation is {%g, %g}", pointer.x(), pointer.y());
  return screenFrameContaining(pointer, ui::screenFrames(), ui::mainScreenFrame());
}

}  // namespace trellis
