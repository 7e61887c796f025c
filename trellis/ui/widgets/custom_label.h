#pragma once

#include <QColor>

#include <cstdint>
#include <memory>

#include "platform/ui/tracking_area.h"
#include "trellis/ui/widgets/mouse_observer.h"
#include "trellis/ui/widgets/pointer_state.h"
#include "trellis/ui/widgets/static_text_field.h"

namespace trellis {

// A text that can act as a link or a button: its colour follows the pointer state (its own, or
// a CustomButton's through OnMouseChanged), long text ends with an ellipsis, and a press sends
// the action (`clicked`); without an action the press goes on to what holds the label (its row).
class CustomLabel : public StaticTextField, public ui::TrackingArea::Owner, public MouseObserver {
  Q_OBJECT

 public:
  CustomLabel(const QRectF& frame, int32_t font_size, bool bold, QWidget* parent = nullptr);

  // The colours of state 0 and of states 1 and 2 (hover and pressed share the pressed one).
  void setTitleColor(const QColor& normal, const QColor& hover, const QColor& pressed);
  // Applies the colour of the current state (grey while disabled) to the text.
  void titleColorChanged();

  int32_t mouseState() const { return mouse_state_.value(); }
  // With isAuto false the label ignores its own pointer and only follows OnMouseChanged; a
  // press still sends the action.
  bool isAuto() const { return isAuto_; }
  void setIsAuto(bool is_auto);

  // MouseObserver:
  void OnMouseChanged(int32_t state) override;

  // AccessibleControl:
  bool isAccessiblePressable() const override { return true; }
  void accessiblePress() override { emit clicked(); }

 signals:
  // The action, sent on press.
  void clicked();

 protected:
  // ui::TrackingArea::Owner:
  void mouseEntered(const ui::PointerEvent& event) override;
  void mouseExited(const ui::PointerEvent& event) override;

  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void setMouseState(int32_t state);

  PointerState mouse_state_;
  // The control's own pointer tracking.
  std::unique_ptr<ui::TrackingArea> trackingArea_;
  QColor normalTitleColor_ = Qt::black;
  QColor hoverTitleColor_ = Qt::black;
  QColor pressTitleColor_ = Qt::black;
  bool isAuto_ = true;
};

}  // namespace trellis
