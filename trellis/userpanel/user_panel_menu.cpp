/*
 * Gives the panel's menus their items, each wired to send its own command through commandChosen,
 * and resets the menu's pointer tracking before the panel is used again.
 */
#include "trellis/userpanel/user_panel_menu.h"

#include "platform/ui/tracking_area.h"
#include "trellis/ui/widgets/popup_menu_item.h"

namespace trellis {

void UserPanelMenu::startOver() {
  ui::TrackingArea::startOverWithin(this);
}

PopupMenuItem* UserPanelMenu::addItem(const char* title, const char* shortcut, int32_t command) {
  auto* item = new PopupMenuItem(QString::fromUtf8(title), QString::fromUtf8(shortcut));
  addMenuItem(item);
  connect(item, &CustomMenuItem::clicked, this, [this, command] { emit commandChosen(command); });
  return item;
}

}  // namespace trellis
