#pragma once

#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <memory>

#include "trellis/ui/widgets/custom_menu.h"

namespace trellis {

class OneMenu;

// The hover menu of a button: the menu window (not owned, closed when the button goes away), its
// record in the panel's menu list, and the corner and screen point where it opens.
class HoverMenu {
 public:
  HoverMenu() = default;
  ~HoverMenu();
  HoverMenu(const HoverMenu&) = delete;
  HoverMenu& operator=(const HoverMenu&) = delete;

  CustomMenu* menu() const { return menu_; }
  void setMenu(CustomMenu* menu) { menu_ = menu; }
  const std::shared_ptr<OneMenu>& record() const { return record_; }
  void setRecord(std::shared_ptr<OneMenu> record) { record_ = std::move(record); }
  QPointF point() const { return point_; }
  void setPoint(const QPointF& point) { point_ = point; }
  int32_t location() const { return location_; }
  void setLocation(int32_t location) { location_ = location; }

  // Whether the menu list's notice for the menu at `index` is about this menu: always, for a
  // menu that has no record in a list.
  bool isNoticeFor(int64_t index) const;

  // Opens the menu at its point for the control `opener`; nothing without a menu.
  void show(QWidget* opener);
  // Hides the menu and marks its record closed.
  void hide();
  // The pointer left the button: the record goes open with the menu's frame, and the menu list
  // closes the menu once the pointer is outside it too.
  void handOverToMenuList();

 private:
  QPointer<CustomMenu> menu_;
  std::shared_ptr<OneMenu> record_;
  QPointF point_;
  int32_t location_ = 0;
};

}  // namespace trellis
