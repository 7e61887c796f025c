/*
 * Draws the title in the middle of the row, in the base item's state-dependent colour; an empty
 * title draws nothing.
 */
#include "trellis/ui/widgets/drop_down_menu_item.h"

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"

namespace trellis {

void DropDownMenuItem::drawContent(ui::Canvas& canvas) {
  if (!title().isEmpty()) {
    canvas.drawText(title(), bounds(), ui::systemFont(titleFontSize()), contentColor(),
                    Qt::AlignCenter);
  }
}

}  // namespace trellis
