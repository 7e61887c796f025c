/*
 * Builds the success and failure looks once, in initView(), and afterwards only switches between
 * them. updateView() picks a look from is_success_, picks one of two failure rows from err_msg_,
 * and restarts the countdown. Labels sit in nested container views, so hiding a container hides
 * all it holds. Each link sends its command to the host and then closes the window.
 */
#include "trellis/dialogs/offline/offline_result_view.h"

#include "platform/base/log.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/custom_url_label.h"
#include "trellis/ui/widgets/static_text_field.h"

namespace trellis {
namespace {

constexpr double kTitleRowHeight = 60;
const QColor kCountdownGrey(209, 209, 209);
constexpr const char* kUpgradeWord = "升级VIP";
constexpr const char* kDefaultError = "任务错误";

CustomUrlLabel* makeLink(const QString& title, int size, ui::View* parent) {
  auto* link = new CustomUrlLabel(QRectF(), title, true, TextAlignment::kLeft, parent);
  link->setFont(ui::systemFont(size));
  return link;
}

}  // namespace

OfflineResultView::OfflineResultView(const QRectF& frame)
    : CountdownResultView(frame, "OfflineResult") {
  // Set before initView() runs, because initFailTip() fills its label from it; it stays the
  // failure text until a request brings another.
  err_msg_ = kDefaultError;
}

void OfflineResultView::initView() {
  initTop(kTitleRowHeight);
  initImage();
  initTips();
}

void OfflineResultView::initTips() {
  // Must come first: initCloseTip() puts its row inside the successLabelView_ made here.
  initSuccessTip();
  initCloseTip();
  initFailTip();
}

void OfflineResultView::initSuccessTip() {
  successLabelView_ = new ui::View(QRectF(0, 40, kWidth, 60), this);
  const double text_height = getTextSize("云", 16).height();
  StaticTextField* added = makeText(QString::fromUtf8("云下载已添加"), 16, successLabelView_);
  // The 60-high container holds two bands of 30: this line is centred in the one from y 30, the
  // countdown row takes the one from y 0. A text 20 high lands at 30 + 5 = 35.
  added->setFrame(QRectF(0, 30 + (30 - text_height) / 2, kWidth, text_height));
  added->setAlignment(TextAlignment::kCenter);
}

void OfflineResultView::initCloseTip() {
  // Measures the countdown and its link as one sentence, so the row has room for both, with 10 to
  // spare.
  const double width = getTextSize("5秒后窗口自动关闭，或点击打开[云下载]", 12).width() + 10;
  closeTipRow_ = new ui::View(QRectF((kWidth - width) / 2, 0, width, 30), successLabelView_);
  closeTip_ = makeText(countdownText(kCountdownStart), 12, closeTipRow_);
  closeTip_->setTextColor(kCountdownGrey);
  listLink_ = makeLink(QString::fromUtf8("[云下载]"), 12, closeTipRow_);
  connect(listLink_, &CustomUrlLabel::clicked, this, &OfflineResultView::msgOpen);
  layoutCountdownRow();
}

void OfflineResultView::layoutCountdownRow() {
  const double text_height = getTextSize("5", 12).height();
  layoutInline({closeTip_, listLink_}, closeTipRow_->frame().width(), (30 - text_height) / 2,
               text_height);
}

void OfflineResultView::initFailTip() {
  failLabelView_ = new ui::View(QRectF(0, 80, kWidth, 30), this);
  const double text_height = getTextSize("0", 14).height();
  const double y = (30 - text_height) / 2;

  // Both failure rows cover the same 340 × 30 area, so updateView() must show exactly one of them.
  failNoVipLabelView_ = new ui::View(QRectF(0, 0, kWidth, 30), failLabelView_);
  StaticTextField* left =
      makeText(QString::fromUtf8("本月剩余配额为0， "), 14, failNoVipLabelView_);
  CustomUrlLabel* upgrade = makeLink(QString::fromUtf8(kUpgradeWord), 14, failNoVipLabelView_);
  connect(upgrade, &CustomUrlLabel::clicked, this, &OfflineResultView::vipOpen);
  StaticTextField* right = makeText(QString::fromUtf8("可获得1500个配额"), 14, failNoVipLabelView_);
  layoutInline({left, upgrade, right}, kWidth, y, text_height);

  failVipLabel_ = makeText(QString::fromStdString(err_msg_), 14, failLabelView_);
  failVipLabel_->setFrame(QRectF(0, y, kWidth, text_height));
  failVipLabel_->setAlignment(TextAlignment::kCenter);
  failVipLabel_->setTruncatesTail(true);
}

QString OfflineResultView::countdownText(int32_t seconds) const {
  return QString::fromUtf8("%1秒后窗口自动关闭，或点击打开").arg(seconds);
}

bool OfflineResultView::showsQuotaLine() const {
  // Compares UTF-8 bytes, so the word may stand anywhere in the text: "本月配额已用完，升级VIP可获得更多"
  // matches, "链接无效" or an empty text does not.
  return err_msg_.find(kUpgradeWord) != std::string::npos;
}

void OfflineResultView::updateView() {
  // A window still on screen may be counting for the previous show; that count ends before the
  // content changes.
  stopTimer();
  successLabelView_->setVisible(is_success_);
  failLabelView_->setVisible(!is_success_);
  if (!is_success_) {
    failNoVipLabelView_->setVisible(showsQuotaLine());
    failVipLabel_->setVisible(!showsQuotaLine());
    failVipLabel_->setText(QString::fromStdString(err_msg_));
  }
  updateImage();
  // A failure closes after the same countdown as a success; its count is not shown.
  restartCountdown();
  // Follows restartCountdown() so that the row is laid out around the fresh count, not the last
  // one of an earlier show.
  layoutCountdownRow();
}

void OfflineResultView::msgOpen() {
  platform::logf("[OfflineResult] msg open!");
  DoCallBack(kTrellisCommandOpenCloudDownload);
  close();
}

void OfflineResultView::vipOpen() {
  DoCallBack(kTrellisCommandUpgradeVip);
  close();
}

}  // namespace trellis
