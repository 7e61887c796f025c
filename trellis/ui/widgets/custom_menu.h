#pragma once

#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/view.h"
#include "trellis/ui/protected_construction.h"

namespace trellis {

class CustomMenuItem;

// Hover menu drawn by the library: a borderless window at the menu level that stacks its items
// with the first one added at the top and opens with one of its corners on a point. Like the
// window system's menus it never takes the focus; it hides with the window it was opened from,
// when that window hides or loses the focus. Menus are made with create<T>(...), which lets the
// subclass add its items once it exists.
class CustomMenu : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kDefaultWidth = 250.0;
  static constexpr double kDefaultItemHeight = 30.0;

  template <typename T, typename... Args>
  static std::unique_ptr<T> create(Args&&... args) {
    auto menu = constructProtected<T>(std::forward<Args>(args)...);
    static_cast<CustomMenu*>(menu.get())->initMenuItems();
    return menu;
  }

  ~CustomMenu() override;

  // Adds `item` below the items added before; the menu owns it. Null is ignored.
  void addMenuItem(CustomMenuItem* item);
  const std::vector<CustomMenuItem*>& menuItems() const { return items_; }

  double width() const { return width_; }
  void setWidth(double width);
  double menuItemHeight() const { return menuItemHeight_; }
  void setMenuItemHeight(double height);
  double getItemHeight(const CustomMenuItem* item) const;
  void setMenuItemHidden(CustomMenuItem* item, bool hidden);

  // Lays the items out and puts the window's corner `location` (1 lower left, 2 upper left,
  // 3 lower right, 4 upper right) on `point` (screen coordinates), in front, without the focus.
  void show(int32_t location, const QPointF& point);
  // Lays out (when items changed) and places the window, without showing it.
  void computeMenuItemLocation(int32_t location, const QPointF& point);

  // The window of the control that opens the menu (none: the menu follows no window).
  void setOwnerWindow(QWidget* window);

 protected:
  CustomMenu();

  // Where subclasses add their items; run by create(). Base: nothing.
  virtual void initMenuItems() {}
  // Runs before every show; base: nothing.
  virtual void showMenu() {}

  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Stacks the visible items from the last to the first and returns the menu's height.
  double getHeightAndLocationSubviews();

  std::vector<CustomMenuItem*> items_;
  double width_ = kDefaultWidth;
  double menuItemHeight_ = kDefaultItemHeight;
  bool isComputeMenuItemLocation_ = false;
  QPointer<QWidget> owner_window_;
};

}  // namespace trellis
