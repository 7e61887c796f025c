#pragma once

#include "trellis/ui/widgets/custom_menu_item.h"

namespace trellis {

// Menu row with its title centred.
class DropDownMenuItem : public CustomMenuItem {
  Q_OBJECT

 public:
  using CustomMenuItem::CustomMenuItem;

 protected:
  // CustomMenuItem:
  void drawContent(ui::Canvas& canvas) override;
};

}  // namespace trellis
