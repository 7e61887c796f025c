/*
 * Builds and fills one transfer tip: a progress ring around an icon, with lines for speed, time
 * left and file name. initView creates the children, and setType and updateStatus use them without
 * a check, so it has to run first. Each status record then rewrites the lines, or closes the
 * window when no tasks are left. Pointer moves and clicks go to TransferManager, which decides for
 * both tips when they close.
 */
#include "trellis/dialogs/transfer/transfer_tip_view.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/base/log.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/base/text_utilities.h"
#include "trellis/dialogs/transfer/transfer_manager.h"
#include "trellis/dialogs/transfer/transfer_progress_view.h"
#include "trellis/dialogs/transfer/transfer_tip_data.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

constexpr double kTextX = 75;  // icon x 20 + icon width 40 + 15
constexpr const char* kGatheringText = "正在获取文件信息...";
// The samples are more than first texts: initView measures them, so they fix the line heights and
// the time line's position and width, whatever the live figures are.
constexpr const char* kSpeedSample = "0KB/s   ";
constexpr const char* kTimeSample = "剩余99小时   ";
const QColor kSpeedGrey = QColor::fromRgbF(0.4f, 0.4f, 0.4f);
const QColor kTimeGrey = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
const QColor kLabelColor(79, 79, 79);

CustomFixedLabel* addLine(const QRectF& frame,
                          double font_size,
                          const QColor& color,
                          const char* text,
                          QWidget* parent) {
  auto* label = new CustomFixedLabel(frame, parent);
  label->setFont(ui::systemFont(font_size));
  label->setAlignment(TextAlignment::kLeft);
  label->setTextColor(color);
  label->setTruncatesTail(true);
  label->setText(QString::fromUtf8(text));
  return label;
}

}  // namespace

TransferTipView::TransferTipView(const QRectF& frame) : BaseView(frame) {}

void TransferTipView::initView() {
  const double w = width();
  const double h = height();
  // Ring and icon share a centre: at a height of 70 the ring spans y 11 to 59 and the icon 15 to
  // 55. The ring is created first, so the icon is stacked above its disc.
  progressView_ = new TransferProgressView(QRectF(16, (h - 40) / 2 - 4, 48, 48), this);
  tipImage_ = new ImageView(QRectF(20, (h - 40) / 2, 40, 40), this);

  labelName_ = addLine(QRectF(kTextX, h / 2 + 3, w - 85, getTextSize(kGatheringText, 15).height()),
                       14, kLabelColor, kGatheringText, this);
  const QSizeF speed = getTextSize(kSpeedSample, 12);
  labelSpeed_ =
      addLine(QRectF(kTextX, 14, w - 85, speed.height()), 12, kSpeedGrey, kSpeedSample, this);
  const QSizeF time = getTextSize(kTimeSample, 14);
  // The frame is measured at size 14 but the text is drawn at 12, which leaves some spare width.
  // Its x comes from the sample speed, so the line does not shift as the speed changes.
  labelTime_ = addLine(QRectF(kTextX + speed.width() + 40, 14, time.width(), time.height()), 12,
                       kTimeGrey, kTimeSample, this);
}

void TransferTipView::setType(int32_t type) {
  type_ = type;
  progressView_->setType(type);
  // Any type other than kUpload gets the download icon.
  tipImage_->loadImageNamed(type == kUpload ? "upload_progress_tips.png"
                                            : "download_progress_tips.png");
}

QString TransferTipView::nameLine(const TransferTipData& data) {
  const QString name = QString::fromStdString(data.file_name());
  if (data.task_count_ >= 2) {
    // One substitution pass: a name holding "%1" or "%2C" must not take the count.
    return QString::fromUtf8("%1(共%2个)").arg(name, QString::number(data.task_count_));
  }
  return name;
}

QString TransferTipView::speedLine(const TransferTipData& data) {
  if (data.verify_) {
    return QString::fromUtf8(kGatheringText);
  }
  return QString::fromStdString(formatSize(static_cast<double>(data.network_speed_)) + "/s   ");
}

// An empty result tells updateStatus to hide the line. That happens while files are still being
// gathered, at speed 0, or when the host sent no time.
QString TransferTipView::timeLine(const TransferTipData& data) {
  const std::string remaining = data.remaining_time();
  if (data.verify_ || data.network_speed_ == 0 || remaining.empty()) {
    return {};
  }
  return QString::fromUtf8("剩余") + QString::fromStdString(remaining);
}

void TransferTipView::updateStatus(const TransferTipData& data) {
  if (data.task_count_ < 1) {
    platform::logf("%s TransferTipData task_count_(%ld) <= 0, upload is %s", __func__,
                   static_cast<long>(data.task_count_), data.upload_ ? "y" : "n");
    // The window is only closed; the lines and the ring keep their last values until a later
    // record with tasks replaces them.
    window()->close();
    // The window system reports no exit from a window taken away under the pointer, and a tip
    // that is gone must not hold the other tip's close: the leave Qt does not send is sent here.
    if (isMouseInside()) {
      QEvent leave(QEvent::Leave);
      // sendEvent delivers before it returns, so an event on the stack is enough and the pointer
      // state is settled when this method ends.
      QCoreApplication::sendEvent(this, &leave);
    }
    return;
  }
  // The record holds percent and the ring takes a share: 42.5 becomes 0.425, while 100 becomes 1.0
  // and fails the test below.
  const double p = data.progress_ / 100;
  platform::logf("[TransferTip]updateStatus progress = %f", p);
  // A finished transfer keeps the ring where it was until the tip goes.
  if (p < 1.0) {
    progressView_->setProcess(p);
  }
  labelName_->setText(nameLine(data));
  labelSpeed_->setText(speedLine(data));
  const QString time = timeLine(data);
  labelTime_->setVisible(!time.isEmpty());
  if (!time.isEmpty()) {
    labelTime_->setText(time);
  }
}

// The manager keeps one flag for both tips, so the pointer on either of them holds both open.
void TransferTipView::doMouseEntered(const QPointF&) {
  TransferManager::getInstance().setIsMouseInTransferTipWnd(true);
}

void TransferTipView::doMouseExited(const QPointF&) {
  TransferManager::getInstance().setIsMouseInTransferTipWnd(false);
}

void TransferTipView::doClickAction(const QPointF&) {
  platform::logf("%s.%d type = %d", __func__, 142, type_);
  // The host numbers its lists the other way round.
  if (type_ == kDownload) {
    DoCallBack(kTrellisCommandTransferTip, "2");
  } else if (type_ == kUpload) {
    DoCallBack(kTrellisCommandTransferTip, "1");
  }
  // Passing true skips the delay, so both tips go at once although the pointer still rests on the
  // clicked one.
  TransferManager::getInstance().closeTransferTipWnd(true);
}

}  // namespace trellis
