#pragma once

#include <QString>

#include <cstdint>

#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class CustomFixedLabel;
class ImageView;
class TransferProgressView;
class TransferTipData;

// Content of one transfer tip: the progress ring around the download or upload icon, the file
// name (with the number of tasks), the speed and the time left. A click asks the host to open
// the matching transfer list and closes both tips.
class TransferTipView : public BaseView {
  Q_OBJECT

 public:
  static constexpr int32_t kDownload = 1;
  static constexpr int32_t kUpload = 2;
  // Hung from the host's point by its top-right corner, where it stays; other programs (the
  // gesture agent) know it by its title.
  static constexpr DialogLayout kLayout{.width = 300,
                                        .height = 70,
                                        .title = "传输管理",
                                        .location = 4,
                                        .can_move = false,
                                        .role = ui::WindowRole::kTip};

  int32_t type() const { return type_; }
  void setType(int32_t type);
  void updateStatus(const TransferTipData& data);

  TransferProgressView* progressView() const { return progressView_; }

  // The texts of a record.
  static QString nameLine(const TransferTipData& data);
  static QString speedLine(const TransferTipData& data);
  // Empty when the time line is hidden.
  static QString timeLine(const TransferTipData& data);

 protected:
  explicit TransferTipView(const QRectF& frame);

  // BaseView:
  void initView() override;
  void doMouseEntered(const QPointF& point) override;
  void doMouseExited(const QPointF& point) override;
  void doClickAction(const QPointF& point) override;

 private:
  int32_t type_ = 0;
  // Children of the view.
  TransferProgressView* progressView_ = nullptr;
  ImageView* tipImage_ = nullptr;
  CustomFixedLabel* labelName_ = nullptr;
  CustomFixedLabel* labelSpeed_ = nullptr;
  CustomFixedLabel* labelTime_ = nullptr;
};

}  // namespace trellis
