#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class CustomFixedLabel;
class CustomUrlLabel;
class ImageView;

// Content of the cloud collection result tip: success or failure of what the host saved, and
// on success "点击查看" (command 53). It closes itself six seconds after the pointer left it.
class CloudCollectionResultView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 250;
  static constexpr double kHeight = 70;
  // Hung from the host's point by its top-right corner, where it stays.
  static constexpr DialogLayout kLayout{.width = kWidth,
                                        .height = kHeight,
                                        .title = "云收藏结果",
                                        .location = 4,
                                        .can_move = false,
                                        .role = ui::WindowRole::kTip};

  // The tip's text for an outcome; empty for the kinds that have none.
  static QString tipText(int32_t op_type,
                         int32_t cloud_type,
                         bool is_success,
                         const std::string& error_code);
  static std::string pictureName(int32_t cloud_type, bool is_success);

  void labelLookClick();
  void close();

 protected:
  explicit CloudCollectionResultView(const QRectF& frame);

  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;
  void runCloseEvent() override;

 private:
  int32_t op_type_ = 0;
  int32_t cloud_type_ = 5;
  bool is_success_ = false;
  std::string error_code_;
  std::string look_target_;
  // Children of the view.
  ImageView* imagePic_ = nullptr;
  CustomFixedLabel* labelTip_ = nullptr;
  CustomUrlLabel* labelLook_ = nullptr;
};

}  // namespace trellis
