#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <QRectF>

namespace lumora {

class HoverButton;

// Receiver of a press on a HoverButton that turned into a drag.
class HoverButtonDragDelegate {
 public:
  virtual ~HoverButtonDragDelegate() = default;
  virtual void beginDragFromHoverButton(HoverButton* button, QMouseEvent* event) = 0;
};

// A push button with the pointer states 0 normal, 1 hover, 2 pressed. The action goes out only
// when a press is released over the button; a press that moves further than kDragDistance
// becomes a drag of the delegate instead.
class HoverButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit HoverButton(QWidget* parent = nullptr);
  ~HoverButton() override;

  int hoverState() const { return hoverState_; }
  void setHoverState(int state);
  bool trackingEnabled() const { return trackingEnabled_; }
  void setTrackingEnabled(bool enabled);
  void setEnabled(bool enabled);
  void setAccessibilityTitle(const QString& title);
  void setDragDelegate(HoverButtonDragDelegate* delegate) { dragDelegate_ = delegate; }

  // The rectangle, in the button's coordinates (top-left), that counts as the button; empty
  // unless a subclass supplies one, which makes the whole button count.
  virtual QRectF hitbox() const { return {}; }

 protected:
  // QAbstractButton:
  bool hitButton(const QPoint& pos) const override;
  // QWidget:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool tracking() const { return trackingEnabled_ && isEnabled(); }
  // After tracking or enabling changed: the state the pointer gives, or 0 when not tracking.
  void trackingChanged();
  void checkImageState(const QPoint& pointer);

  int hoverState_ = 0;
  bool mouseDown_ = false;
  bool trackingEnabled_ = true;
  QPoint press_position_;
  HoverButtonDragDelegate* dragDelegate_ = nullptr;
};

}  // namespace lumora
