/*
 * Numbers menu records by their place in the list and tells the observers, by that number, which
 * open menus the pointer has left. The list never changes a record's open flag itself, so a menu
 * still marked open is reported again at the next check.
 */
#include "trellis/ui/widgets/menu_list.h"

#include "platform/ui/screen_geometry.h"

namespace trellis {

MenuList::MenuList() = default;

MenuList::~MenuList() {
  clear();
}

std::shared_ptr<OneMenu> MenuList::addMenu(const QRectF& button_frame) {
  auto menu = std::make_shared<OneMenu>();
  menu->set_index(static_cast<int64_t>(menu_list_.size()));
  menu->set_button_frame(button_frame);
  menu_list_.push_back(menu);
  return menu;
}

void MenuList::addMenuObserver(MenuObserver* observer) {
  menu_observer_list_.add(observer);
}

void MenuList::removeMenuObserver(MenuObserver* observer) {
  menu_observer_list_.remove(observer);
}

void MenuList::judgeMouseInMenu(const QPointF& point, const QPointF& window_origin) {
  // Observers may close menus while we walk: walk a copy.
  const auto menus = menu_list_;
  for (const auto& menu : menus) {
    if (!menu->is_show()) {
      continue;
    }
    // With the window at (300, 200), a menu at (420, 250) on the screen is tested at (120, 50).
    const QRectF menu_in_window = menu->menu_frame().translated(-window_origin);
    if (!ui::frameContains(menu->button_frame(), point) &&
        !ui::frameContains(menu_in_window, point)) {
      notifyMenuExit(menu->index());
    }
  }
}

void MenuList::notifyAllExited() {
  const auto menus = menu_list_;
  for (const auto& menu : menus) {
    notifyMenuExit(menu->index());
  }
}

void MenuList::notifyMenuExit(int64_t index) {
  menu_observer_list_.forEach([index](MenuObserver& observer) { observer.OnMenuExited(index); });
}

void MenuList::clear() {
  // Must precede both clears, as the notices need the observers and the menu indexes.
  notifyAllExited();
  menu_observer_list_.clear();
  menu_list_.clear();
}

}  // namespace trellis
