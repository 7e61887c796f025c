#pragma once

#include <string>

#include "trellis/ui/widgets/push_button.h"

namespace trellis {

// Picture button (mostly the close crosses of the dialogs): the resource image of its state,
// centred at its own size, with an optional grey border.
class ImageButton : public PushButton {
  Q_OBJECT

 public:
  explicit ImageButton(const QRectF& frame, QWidget* parent = nullptr);

  // Names of images in the resource bundle; a missing image draws nothing.
  void setNormalImageName(const std::string& name);
  void setHoverImageName(const std::string& name);
  void setPressImageName(const std::string& name);
  void setDisableImageName(const std::string& name);
  double radius() const { return radius_; }
  void setRadius(double radius);
  void setEnableState(bool enabled);

  // The name of the image the button shows now.
  const std::string& currentImageName() const;

  // AccessibleControl:
  QString accessibleTitle() const override;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string normalImageName_;
  std::string hoverImageName_;
  std::string pressImageName_;
  std::string disableImageName_;
  double radius_ = 5.0;
};

}  // namespace trellis
