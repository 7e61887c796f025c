#pragma once

#include <QPointF>
#include <QPointer>

#include <cstdint>
#include <memory>

#include "platform/ui/tracking_area.h"
#include "platform/ui/view.h"
#include "trellis/ui/widgets/accessible_control.h"
#include "trellis/ui/widgets/hover_menu_holder.h"
#include "trellis/ui/widgets/menu_observer.h"
#include "trellis/ui/widgets/mouse_observer.h"
#include "trellis/ui/widgets/observer_list.h"
#include "trellis/ui/widgets/pointer_state.h"

namespace trellis {

class OneMenu;

// A plain view that acts as a button: white, or the blue gradient under the pointer; its action
// (`clicked`) fires on press. It tells mouse observers about every state change, and can open a
// hover menu when the pointer enters; that menu's MenuList decides when it closes.
class CustomButton : public ui::View,
                     public ui::TrackingArea::Owner,
                     public AccessibleControl,
                     public MenuObserver,
                     public HoverMenuHolder {
  Q_OBJECT

 public:
  explicit CustomButton(const QRectF& frame, QWidget* parent = nullptr);
  ~CustomButton() override;

  int32_t mouseState() const { return mouse_state_.value(); }
  // Ignored when `state` is the current one or the button is disabled; otherwise stores it,
  // runs setMouseState, tells the observers in order and redraws.
  void setButtonState(int32_t state);

  void addMouseObserver(MouseObserver* observer);
  void removeMouseObserver(MouseObserver* observer);

  double background_radius() const { return background_radius_; }
  void setBackground_radius(double radius);

  bool isMenuShow() const { return isMenuShow_; }
  bool isMouseInButton() const { return isMouseInButton_; }

  // MenuObserver:
  void OnMenuExited(int64_t index) override;

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  QString accessibleTitle() const override;
  bool isAccessiblePressable() const override { return true; }
  void accessiblePress() override { click(); }

 signals:
  // The action, sent on press by an enabled button.
  void clicked();
  // The enter action, sent whenever the pointer enters (before the hover menu opens).
  void entered();

 protected:
  // Hook run by every accepted state change, before the observers; base: nothing.
  virtual void setMouseState(int32_t state);
  // Hook run at the end of an enter; base: nothing.
  virtual void buttonEntered() {}

  // ui::TrackingArea::Owner:
  void mouseEntered(const ui::PointerEvent& event) override;
  void mouseExited(const ui::PointerEvent& event) override;

  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void click();

  PointerState mouse_state_;
  // The control's own pointer tracking.
  std::unique_ptr<ui::TrackingArea> trackingArea_;
  ObserverList<MouseObserver> mouse_observer_list_;
  bool isMouseInButton_ = false;
  bool isMenuShow_ = false;
  double background_radius_ = 0;
};

}  // namespace trellis
