#pragma once

#include "trellis/dialogs/offline/countdown_result_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class CustomUrlLabel;

// Content of the offline result window (window type 9): "云下载已添加" with the countdown and
// the link to the cloud download list (command 59), or the failure: the used-up quota with its
// upgrade link (command 60) when the host's text speaks of "升级VIP", else the host's text.
class OfflineResultView : public CountdownResultView {
  Q_OBJECT

 public:
  // Centred, 340 × 200.
  static constexpr DialogLayout kLayout{.width = kWidth, .height = kHeight, .location = 0};

  void msgOpen();
  void vipOpen();
  // Whether the failure shows the quota line (else the plain text).
  bool showsQuotaLine() const;

 protected:
  explicit OfflineResultView(const QRectF& frame);

  // BaseView:
  void initView() override;
  void updateView() override;

  // CountdownResultView:
  QString countdownText(int32_t seconds) const override;

 private:
  void initTips();
  void initSuccessTip();
  void initCloseTip();
  void initFailTip();
  // Centres the countdown and its link below the success line.
  void layoutCountdownRow();

  ui::View* successLabelView_ = nullptr;
  ui::View* closeTipRow_ = nullptr;
  CustomUrlLabel* listLink_ = nullptr;
  ui::View* failLabelView_ = nullptr;
  ui::View* failNoVipLabelView_ = nullptr;
  StaticTextField* failVipLabel_ = nullptr;
};

}  // namespace trellis
