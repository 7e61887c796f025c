#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "trellis/ui/base_view.h"

namespace trellis {

class AnimationImageView;
class CustomFixedLabel;
class ImageView;

// Content of the cloud collection upload tip: a spinner around the picture of what is being
// saved and a line saying so. It stays until the user or the host closes it.
class CloudCollectionUploadView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 250;
  static constexpr double kHeight = 70;

  explicit CloudCollectionUploadView(const QRectF& frame);

  int32_t type() const { return type_; }
  void setParam(const std::string& picture, const std::string& animation, const QString& tip);

 protected:
  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;

 private:
  int32_t type_ = 4;
  // Children of the view.
  AnimationImageView* imageAnimal_ = nullptr;
  ImageView* imagePic_ = nullptr;
  CustomFixedLabel* labelTip_ = nullptr;
};

}  // namespace trellis
