#pragma once

#include <QPointF>

#include <cstdint>
#include <functional>

namespace trellis {

class CustomButton;
class CustomMenu;
class MenuList;

// Gives `button` the hover `menu`, placed by its corner `location`: the menu joins the panel's
// `menus` with the button's frame in window coordinates, the button listens to the list, and
// each time the pointer enters, the menu's point becomes `point_in_window` on the screen.
void attachHoverMenu(CustomButton& button,
                     CustomMenu& menu,
                     int32_t location,
                     MenuList& menus,
                     std::function<QPointF()> point_in_window);

}  // namespace trellis
