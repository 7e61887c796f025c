#include "trellis/userpanel/user_panel_hover_menu.h"

#include <QRectF>

#include <utility>

#include "platform/ui/window_geometry.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/menu_list.h"

namespace trellis {

void attachHoverMenu(CustomButton& button,
                     CustomMenu& menu,
                     int32_t location,
                     MenuList& menus,
                     std::function<QPointF()> point_in_window) {
  button.setCustomMenu(&menu);
  button.setCustomMenuPointLocation(location);
  button.setOneMenu(
      menus.addMenu(QRectF(button.convertToWindow(QPointF()), button.frame().size())));
  menus.addMenuObserver(&button);
  QObject::connect(&button, &CustomButton::entered, &button,
                   [&button, point = std::move(point_in_window)] {
                     button.setCustomMenuPoint(ui::windowToScreen(button.window(), point()));
                   });
}

}  // namespace trellis
