#pragma once

#include <string>

#include "trellis/ui/widgets/custom_button.h"

namespace trellis {

class CustomFixedLabel;
class ImageView;

// A CustomButton with an icon above a caption (the function grid of the user panel): the hot
// icon and a white caption in states 1 and 2.
class ControlButton : public CustomButton {
  Q_OBJECT

 public:
  ControlButton(const QRectF& frame,
                const QString& caption,
                const std::string& normal_image_name,
                const std::string& hot_image_name,
                QWidget* parent = nullptr);

  ImageView* imageView() const { return imageview_; }
  CustomFixedLabel* label() const { return label_; }

  // AccessibleControl:
  QString accessibleTitle() const override;

 protected:
  // CustomButton:
  void setMouseState(int32_t state) override;

 private:
  std::string normalImageName_;
  std::string hotImageName_;
  ImageView* imageview_;
  CustomFixedLabel* label_;
};

}  // namespace trellis
