#pragma once

#include <memory>

#include "trellis/userpanel/user_panel_section.h"

namespace trellis {

class ControlButton;
class MenuList;
class UserPanelBookmarkMenu;

// The grid of eight browser functions; the bookmark button opens the bookmark menu on hover.
class UserPanelControlView : public UserPanelSection {
  Q_OBJECT

 public:
  // `menus`: the panel's hover menus, which the bookmark menu joins.
  UserPanelControlView(const QRectF& frame, MenuList& menus, QWidget* parent);
  ~UserPanelControlView() override;

  ControlButton* btnBookmark() const { return btnBookmark_; }
  UserPanelBookmarkMenu* bookmarkMenu() const { return bookmarkMenu_.get(); }

  // UserPanelSection:
  void setUserData(const UserData& data) override;
  void startOver() override;

 private:
  ControlButton* btnBookmark_ = nullptr;
  std::unique_ptr<UserPanelBookmarkMenu> bookmarkMenu_;
};

}  // namespace trellis
