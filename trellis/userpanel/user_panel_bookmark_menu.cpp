/*
 * Builds the bookmark menu's entries and keeps the ticks on its two bar-mode items. A click on a
 * mode item both sends its command, through the connection addItem makes, and moves the tick here;
 * the panel's data moves it too. The item pointers are set by initMenuItems, so it has to run
 * before the tick or visibility methods.
 */
#include "trellis/userpanel/user_panel_bookmark_menu.h"

#include "trellis/core/controller.h"
#include "trellis/ui/widgets/popup_menu_item.h"
#include "trellis/userpanel/user_panel_command.h"

namespace trellis {
namespace {

constexpr int32_t kAlwaysShown = 0;
constexpr int32_t kAlwaysHidden = 1;
constexpr int32_t kHiddenAutomatically = 2;

}  // namespace

void UserPanelBookmarkMenu::initMenuItems() {
  addItem("添加书签", "⌘+D", kPanelAddBookmark);
  addMenuItem(new CustomMenuItem(CustomMenuItem::Separator{}));
  addItem("管理书签", "", kPanelBookmarks);
  addItem("导入书签", "", kPanelImportBookmarks);
  importBeforeBookmarkMenuItem_ =
      addItem("导入登录前的书签", "", kPanelImportBookmarksBeforeSignIn);
  addItem("书签时光机", "", kPanelBookmarkTimeMachine);
  addMenuItem(new CustomMenuItem(CustomMenuItem::Separator{}));
  alwayShowMenuItem_ = addItem("总是显示", "", kPanelBookmarkBarAlwaysShown);
  alwaysHideMenuItem_ = addItem("总是隐藏", "", kPanelBookmarkBarAlwaysHidden);
  // A second handler on the same signal: addItem already sends the command, and this one moves the
  // tick at once, without waiting for new data.
  connect(alwayShowMenuItem_, &CustomMenuItem::clicked, this,
          [this] { setBookmarkStatus(kAlwaysShown); });
  connect(alwaysHideMenuItem_, &CustomMenuItem::clicked, this,
          [this] { setBookmarkStatus(kAlwaysHidden); });
  setBookmarkStatus(kAlwaysShown);
}

void UserPanelBookmarkMenu::setBookmarkStatus(int32_t status) {
  if (status < kAlwaysShown || status > kHiddenAutomatically) {
    return;
  }
  alwayShowMenuItem_->setItemState(status == kAlwaysShown ? 1 : 0);
  alwaysHideMenuItem_->setItemState(status == kAlwaysHidden ? 1 : 0);
}

void UserPanelBookmarkMenu::startOver() {
  UserPanelMenu::startOver();
  setBookmarkStatus(kAlwaysShown);
}

void UserPanelBookmarkMenu::showMenu() {
  // The sign-in state is read on each call, so a change between two calls needs no rebuilt menu.
  setMenuItemHidden(importBeforeBookmarkMenuItem_, !Controller::getInstance().islogined_());
}

}  // namespace trellis
