#pragma once

#include <cstdint>

#include "trellis/userpanel/user_panel_menu.h"

namespace trellis {

class PopupMenuItem;

// The hover menu of the panel's bookmark button: add, manage, import and the bookmark bar's
// mode ("总是显示" or "总是隐藏" ticked).
class UserPanelBookmarkMenu : public UserPanelMenu {
  Q_OBJECT

 public:
  // The bookmark bar's mode: 0 always shown, 1 always hidden, 2 hidden automatically (neither
  // item ticked). Other values are ignored.
  void setBookmarkStatus(int32_t status);

  PopupMenuItem* importBeforeBookmarkMenuItem() const { return importBeforeBookmarkMenuItem_; }
  PopupMenuItem* alwayShowMenuItem() const { return alwayShowMenuItem_; }
  PopupMenuItem* alwaysHideMenuItem() const { return alwaysHideMenuItem_; }

  // UserPanelMenu: "总是显示" ticked again, as in a new menu.
  void startOver() override;

 protected:
  UserPanelBookmarkMenu() = default;

  // CustomMenu:
  void initMenuItems() override;
  // The import of the bookmarks from before the sign-in exists only for a signed-in user.
  void showMenu() override;

 private:
  PopupMenuItem* importBeforeBookmarkMenuItem_ = nullptr;
  PopupMenuItem* alwayShowMenuItem_ = nullptr;
  PopupMenuItem* alwaysHideMenuItem_ = nullptr;
};

}  // namespace trellis
