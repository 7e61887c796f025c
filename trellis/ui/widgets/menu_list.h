#pragma once

#include <QPointF>
#include <QRectF>

#include <memory>
#include <vector>

#include "trellis/ui/widgets/menu_observer.h"
#include "trellis/ui/widgets/observer_list.h"
#include "trellis/ui/widgets/one_menu.h"

namespace trellis {

// The hover menus of one panel: decides when an open menu must close because the pointer has
// left both the menu and the button that opened it, and tells the observers.
class MenuList {
 public:
  MenuList();
  ~MenuList();
  MenuList(const MenuList&) = delete;
  MenuList& operator=(const MenuList&) = delete;

  // A new, closed menu record for a button at `button_frame` (window coordinates).
  std::shared_ptr<OneMenu> addMenu(const QRectF& button_frame);
  const std::vector<std::shared_ptr<OneMenu>>& menu_list() const { return menu_list_; }

  void addMenuObserver(MenuObserver* observer);
  void removeMenuObserver(MenuObserver* observer);

  // Closes every open menu whose button frame and menu frame both miss `point` (window
  // coordinates of the window whose lower-left corner is `window_origin` on the screen).
  void judgeMouseInMenu(const QPointF& point, const QPointF& window_origin);
  void notifyAllExited();
  void notifyMenuExit(int64_t index);
  // Tells every observer that every menu exited, then forgets menus and observers.
  void clear();

 private:
  ObserverList<MenuObserver> menu_observer_list_;
  std::vector<std::shared_ptr<OneMenu>> menu_list_;
};

}  // namespace trellis
