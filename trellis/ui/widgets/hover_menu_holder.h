#pragma once

#include <QPointF>

#include <cstdint>
#include <memory>

#include "trellis/ui/widgets/hover_menu.h"

namespace trellis {

// The hover-menu properties of the buttons that open a menu when the pointer enters them: the
// menu opens with its corner `customMenuPointLocation` on `customMenuPoint` (screen coordinates);
// the button does not own it and closes it when the button goes away.
class HoverMenuHolder {
 public:
  CustomMenu* customMenu() const { return hoverMenu_.menu(); }
  void setCustomMenu(CustomMenu* menu) { hoverMenu_.setMenu(menu); }
  const std::shared_ptr<OneMenu>& oneMenu() const { return hoverMenu_.record(); }
  void setOneMenu(std::shared_ptr<OneMenu> menu) { hoverMenu_.setRecord(std::move(menu)); }
  QPointF customMenuPoint() const { return hoverMenu_.point(); }
  void setCustomMenuPoint(const QPointF& point) { hoverMenu_.setPoint(point); }
  int32_t customMenuPointLocation() const { return hoverMenu_.location(); }
  void setCustomMenuPointLocation(int32_t location) { hoverMenu_.setLocation(location); }

 protected:
  HoverMenuHolder() = default;
  ~HoverMenuHolder() = default;

  HoverMenu hoverMenu_;
};

}  // namespace trellis
