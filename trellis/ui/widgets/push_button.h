#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "platform/ui/tracking_area.h"
#include "platform/ui/view.h"
#include "trellis/ui/widgets/accessible_control.h"
#include "trellis/ui/widgets/pointer_state.h"

namespace trellis {

// The push button the self-drawn buttons build on: a title, an optional border and a click that
// fires on release inside the button (`clicked`), after which the button keeps the pressed state
// until the pointer leaves it. Entering sets the hover state, leaving the normal one; every
// change redraws. Subclasses draw everything themselves.
class PushButton : public ui::View, public ui::TrackingArea::Owner, public AccessibleControl {
  Q_OBJECT

 public:
  explicit PushButton(const QRectF& frame, QWidget* parent = nullptr);
  ~PushButton() override;

  const QString& title() const { return title_; }
  void setTitle(const QString& title);
  // Buttons start bordered, as the platform's do; the dialogs mostly turn the border off.
  bool isBordered() const { return bordered_; }
  void setBordered(bool bordered);

  int32_t mouseState() const { return mouse_state_.value(); }
  // Any number may be stored; the controls draw 1 and 2 hot and everything else as normal.
  virtual void setButtonState(int32_t state);

  // Clicks the button as the pointer would, without moving it.
  void performClick();

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  QString accessibleTitle() const override;
  bool isAccessiblePressable() const override { return true; }
  void accessiblePress() override { performClick(); }

 signals:
  // The button's action, sent on release inside an enabled button.
  void clicked();

 protected:
  // Runs after the action of a completed click while the button still exists.
  virtual void clickCompleted() {}

  // ui::TrackingArea::Owner:
  void mouseEntered(const ui::PointerEvent& event) override;
  void mouseExited(const ui::PointerEvent& event) override;

  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString title_;
  bool bordered_ = true;
  PointerState mouse_state_;
  // The control's own pointer tracking.
  std::unique_ptr<ui::TrackingArea> trackingArea_;
  bool tracking_click_ = false;
};

}  // namespace trellis
