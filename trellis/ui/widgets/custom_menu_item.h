#pragma once

#include "trellis/ui/widgets/push_button.h"

namespace ui {
class Canvas;
}

namespace trellis {

// One row of a CustomMenu, or its 1-point separator: white normally, the blue gradient under
// the pointer; subclasses draw the content over it. The action (`clicked`) fires on release.
class CustomMenuItem : public PushButton {
  Q_OBJECT

 public:
  static constexpr double sepatorHeight = 1.0;

  struct Separator {};

  // A row with a title.
  explicit CustomMenuItem(const QString& title, QWidget* parent = nullptr);
  // A separator.
  explicit CustomMenuItem(Separator, QWidget* parent = nullptr);

  bool isSeparatorItem() const { return separatorItem_; }
  double titleFontSize() const { return titleFontSize_; }
  void setTitleFontSize(double size);

  // A hidden item takes no room in its menu; set through CustomMenu::setMenuItemHidden.
  bool isItemHidden() const { return hidden_; }
  void setItemHidden(bool hidden);

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  bool isAccessiblePressable() const override { return !separatorItem_; }

 protected:
  // Draws the item's content over its background; base: nothing.
  virtual void drawContent(ui::Canvas& canvas);
  // White in states 1 and 2, else the title grey.
  QColor contentColor() const;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool hidden_ = false;
  bool separatorItem_ = false;
  double titleFontSize_ = 12.0;
};

}  // namespace trellis
