#pragma once

#include <cstdint>

#include "trellis/ui/widgets/custom_menu.h"

namespace trellis {

class PopupMenuItem;

// A hover menu of the user panel: every item reports its command through `commandChosen`.
class UserPanelMenu : public CustomMenu {
  Q_OBJECT

 public:
  // Back to the state of a new menu, before a panel shown again takes a new request: no item
  // under the pointer.
  virtual void startOver();

 signals:
  void commandChosen(int32_t command);

 protected:
  UserPanelMenu() = default;

  // Adds an item (UTF-8 title and shortcut text) that chooses `command`.
  PopupMenuItem* addItem(const char* title, const char* shortcut, int32_t command);
};

}  // namespace trellis
