/*
 * Forwards a button's hover events to its menu and keeps the record's open flag and frame in step.
 */
#include "trellis/ui/widgets/hover_menu.h"

#include "trellis/ui/widgets/one_menu.h"

namespace trellis {

HoverMenu::~HoverMenu() {
  // `menu_` is a QPointer, so it reads null if the menu was destroyed first.
  if (menu_) {
    menu_->close();
  }
}

bool HoverMenu::isNoticeFor(int64_t index) const {
  return !record_ || record_->index() == index;
}

void HoverMenu::show(QWidget* opener) {
  if (menu_) {
    menu_->setOwnerWindow(opener->window());
    menu_->show(location_, point_);
  }
}

void HoverMenu::hide() {
  if (menu_) {
    menu_->hide();
  }
  if (record_) {
    record_->set_is_show(false);
  }
}

void HoverMenu::handOverToMenuList() {
  if (menu_ && record_) {
    record_->set_is_show(true);
    record_->set_menu_frame(menu_->frame());
  }
}

}  // namespace trellis
