#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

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
  // Hung from the host's point by its top-right corner; the user may drag it away.
  static constexpr DialogLayout kLayout{.width = kWidth,
                                        .height = kHeight,
                                        .title = "云收藏上传",
                                        .location = 4,
                                        .role = ui::WindowRole::kTip};

  int32_t type() const { return type_; }
  void setParam(const std::string& picture, const std::string& animation, const QString& tip);

 protected:
  explicit CloudCollectionUploadView(const QRectF& frame);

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
