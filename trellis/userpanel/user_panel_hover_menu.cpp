#include "trellis/userpanel/user_panel_hover_menu.h"

#include <QEvent>
#include <QRectF>

#include <utility>

#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/menu_list.h"

namespace trellis {
namespace {

// Lets the menu list judge the pointer when it leaves the menu: a quick flick can take it from
// the menu past the panel with no move reported over the panel on the way.
class MenuLeaveWatch : public QObject {
 public:
  MenuLeaveWatch(CustomButton& button, MenuList& menus) : QObject(&button), menus_(menus) {}

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Leave) {
      const QWidget* panel = static_cast<QWidget*>(parent())->window();
      const QRectF frame = ui::windowFrame(panel);
      const QPointF origin(frame.x(), frame.y());
      menus_.judgeMouseInMenu(ui::pointerLocation() - origin, origin);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  MenuList& menus_;
};

}  // namespace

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
  menu.installEventFilter(new MenuLeaveWatch(button, menus));
  QObject::connect(&button, &CustomButton::entered, &button,
                   [&button, point = std::move(point_in_window)] {
                     button.setCustomMenuPoint(ui::windowToScreen(button.window(), point()));
                   });
}

}  // namespace trellis
