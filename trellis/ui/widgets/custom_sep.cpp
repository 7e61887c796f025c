/*
 * Fills the whole widget with the shared separator grey, whatever size its frame has.
 */
#include "trellis/ui/widgets/custom_sep.h"

#include "platform/ui/canvas.h"
#include "trellis/ui/widgets/control_colors.h"

namespace trellis {

void CustomSep::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  canvas.fillRect(bounds(), colors::kSeparatorGrey);
}

}  // namespace trellis
