#pragma once

#include <cstdint>

#include "trellis/userpanel/user_panel_menu.h"

namespace trellis {

// The hover menu of the panel's tools row: find, page source, task manager, developer tools and
// the JavaScript console.
class UserPanelToolMenu : public UserPanelMenu {
  Q_OBJECT

 protected:
  UserPanelToolMenu() = default;

  // CustomMenu:
  void initMenuItems() override;
};

}  // namespace trellis
