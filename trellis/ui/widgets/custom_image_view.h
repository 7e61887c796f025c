#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/tracking_area.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/mouse_observer.h"
#include "trellis/ui/widgets/pointer_state.h"

namespace trellis {

// An image that acts as a button: it shows the bundle image of its pointer state (its own, or a
// CustomButton's through OnMouseChanged) and sends the action (`clicked`) on press; without an
// action the press goes on to what holds the image (its row).
class CustomImageView : public ImageView, public ui::TrackingArea::Owner, public MouseObserver {
  Q_OBJECT

 public:
  explicit CustomImageView(const QRectF& frame, QWidget* parent = nullptr);

  // The images of states 0, 1 and 2; until this is called, state changes keep the image.
  void setImageOnMouseType(const std::string& normal,
                           const std::string& hover,
                           const std::string& pressed);

  int32_t mouseState() const { return mouse_state_.value(); }
  // With isAuto false the view ignores its own pointer and only follows OnMouseChanged.
  bool isAuto() const { return isAuto_; }
  void setIsAuto(bool is_auto);

  // MouseObserver:
  void OnMouseChanged(int32_t state) override;

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  bool isAccessiblePressable() const override { return true; }
  void accessiblePress() override { emit clicked(); }

 signals:
  void clicked();

 protected:
  // ui::TrackingArea::Owner:
  void mouseEntered(const ui::PointerEvent& event) override;
  void mouseExited(const ui::PointerEvent& event) override;

  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void setMouseState(int32_t state);
  void showStateImage();

  bool isImageChanged_ = false;
  std::string normalImageName_;
  std::string hoverImageName_;
  std::string pressImageName_;
  PointerState mouse_state_;
  // The control's own pointer tracking.
  std::unique_ptr<ui::TrackingArea> trackingArea_;
  bool isAuto_ = true;
};

}  // namespace trellis
