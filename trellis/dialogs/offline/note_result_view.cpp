/*
 * Shows whether a note was added: on success a line with a link that asks the host to open it, on
 * failure the request's err_msg. Both lines are built once, at the same height, and updateView
 * shows the one that fits the request before it starts the countdown inherited from
 * CountdownResultView.
 */
#include "trellis/dialogs/offline/note_result_view.h"

#include "platform/base/log.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/custom_url_label.h"
#include "trellis/ui/widgets/static_text_field.h"

namespace trellis {
namespace {

constexpr double kTitleRowHeight = 40;
constexpr double kLineY = 80;
constexpr double kLineHeight = 30;
const QColor kCountdownGrey(209, 209, 209);

}  // namespace

NoteResultView::NoteResultView(const QRectF& frame) : CountdownResultView(frame, "NoteResult") {}

void NoteResultView::initView() {
  initTop(kTitleRowHeight);
  initImage();
  initTips();
  initCloseTip();
}

void NoteResultView::initTips() {
  const QString added = QString::fromUtf8("记录添加成功，");
  const QString link_title = QString::fromUtf8("点击打开记录");
  // The 20 extra leave room for the text margins that layoutInline adds, 4 for each of the two
  // pieces.
  const double width = getTextSize((added + link_title).toStdString(), 16).width() + 20;
  successLabelView_ = new ui::View(QRectF((kWidth - width) / 2, kLineY, width, kLineHeight), this);
  const double text_height = getTextSize(added.toStdString(), 16).height();
  StaticTextField* added_label = makeText(added, 16, successLabelView_);
  auto* link =
      new CustomUrlLabel(QRectF(), link_title, false, TextAlignment::kLeft, successLabelView_);
  link->setFont(ui::systemFont(16));
  connect(link, &CustomUrlLabel::clicked, this, &NoteResultView::noteOpen);
  layoutInline({added_label, link}, width, (kLineHeight - text_height) / 2, text_height);

  failLabelView_ = new ui::View(QRectF(0, kLineY, kWidth, kLineHeight), this);
  failLabel_ = new StaticTextField(QRectF(0, (kLineHeight - text_height) / 2, kWidth, text_height),
                                   failLabelView_);
  failLabel_->setFont(ui::systemFont(16));
  failLabel_->setAlignment(TextAlignment::kCenter);
  // The message comes from the request and may be wider than the view, so its end is cut.
  failLabel_->setTruncatesTail(true);
}

void NoteResultView::initCloseTip() {
  const double text_height = getTextSize("5", 12).height();
  closeTip_ =
      new StaticTextField(QRectF(0, 40 + (30 - text_height) / 2, kWidth, text_height), this);
  closeTip_->setFont(ui::systemFont(12));
  closeTip_->setTextColor(kCountdownGrey);
  closeTip_->setAlignment(TextAlignment::kCenter);
}

QString NoteResultView::countdownText(int32_t seconds) const {
  return QString::fromUtf8("%1秒后窗口自动关闭").arg(seconds);
}

void NoteResultView::updateView() {
  stopTimer();
  successLabelView_->setVisible(is_success_);
  failLabelView_->setVisible(!is_success_);
  // A success leaves the old message in the label, since its row is hidden.
  if (!is_success_) {
    failLabel_->setText(QString::fromStdString(err_msg_));
  }
  updateImage();
  restartCountdown();
}

void NoteResultView::noteOpen() {
  platform::logf("[NoteResult] note open!");
  // The host is told before the window closes; close then also ends the countdown.
  DoCallBack(kTrellisCommandOpenNote);
  close();
}

}  // namespace trellis
