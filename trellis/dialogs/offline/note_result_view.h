#pragma once

#include "trellis/dialogs/offline/countdown_result_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class CustomUrlLabel;

// Content of the note result window (window type 8): "记录添加成功，" with the link that asks
// the host to open the record (command 58), or the host's failure text, and the countdown.
class NoteResultView : public CountdownResultView {
  Q_OBJECT

 public:
  // Centred, 340 × 200.
  static constexpr DialogLayout kLayout{.width = kWidth, .height = kHeight, .location = 0};

  void noteOpen();

 protected:
  explicit NoteResultView(const QRectF& frame);

  // BaseView:
  void initView() override;
  void updateView() override;

  // CountdownResultView:
  QString countdownText(int32_t seconds) const override;

 private:
  void initTips();
  void initCloseTip();

  ui::View* successLabelView_ = nullptr;
  ui::View* failLabelView_ = nullptr;
  StaticTextField* failLabel_ = nullptr;
};

}  // namespace trellis
