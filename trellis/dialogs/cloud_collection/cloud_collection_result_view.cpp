/*
 * Shows the outcome of a host operation as a picture, a short text and, on success, a link.
 * Parsing fills the outcome fields, and refreshing turns them into text and picture through two
 * static functions that hold the whole choice. Clicking the link sends the stored target to the
 * host and closes the tip; the delayed close ends in the same place without that command. The
 * widgets are built once, so each refresh must set both the success and the failure layout.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_result_view.h"

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/cloud_collection/tip_close_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_url_label.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

constexpr double H = CloudCollectionResultView::kHeight;
// With a picture 40 wide the text starts at 20 + 40 + 15 = 75 and ends at 155, leaving 10 before
// the link at 165.
constexpr double kTipWidthBesideLink = 80;
// Besides choosing the backup wording and error picture, this is the kind assumed when the JSON
// names none.
constexpr int32_t kBookmarkBackup = 5;
// The service's answer when the user saves too often.
constexpr const char* kTooFrequent = "40100001";

}  // namespace

CloudCollectionResultView::CloudCollectionResultView(const QRectF& frame) : BaseView(frame) {}

// For op_type 1 neither the cloud type nor the error code matters. For op_type 0 both can; other
// values give an empty text.
QString CloudCollectionResultView::tipText(int32_t op_type,
                                           int32_t cloud_type,
                                           bool is_success,
                                           const std::string& error_code) {
  const bool backup = cloud_type == kBookmarkBackup;
  const char* text = "";
  if (op_type == 1) {
    text = is_success ? "保存成功！" : "保存失败！";
  } else if (op_type == 0 && is_success) {
    text = backup ? "备份成功！" : "添加成功！";
  } else if (op_type == 0) {
    // The error code is tested before the kind, so backup and adding share the "too often" text:
    // (0, 5, false, "40100001") gives "操作频繁，稍后再试", and any other code with kind 5 gives "备份失败！".
    text = error_code == kTooFrequent ? "操作频繁，稍后再试" : backup ? "备份失败！" : "添加失败！";
  }
  return QString::fromUtf8(text);
}

std::string CloudCollectionResultView::pictureName(int32_t cloud_type, bool is_success) {
  if (is_success) {
    return "cloud_collection_success_small.png";
  }
  return cloud_type == kBookmarkBackup ? "bookmark_backup_error.png"
                                       : "cloud_collection_error_small.png";
}

void CloudCollectionResultView::initView() {
  // These three calls set up the base view's delayed close, which runCloseEvent carries out.
  setIsDelayCloseInView(true);
  setAutoClose(true);
  setDelayTime(kDefaultDelayTime);

  addTipCloseButton(this);
  // The loading picture serves here just to size the frame, with 40 × 40 as a fallback; updateView
  // loads the one that is shown.
  const QImage spinner = getImage("cloud_collection_picknews_loading.png");
  const QSizeF picture = spinner.isNull() ? QSizeF(40, 40) : ui::Canvas::imageSize(spinner);
  imagePic_ = new ImageView(QRectF(QPointF(20, (H - picture.height()) / 2), picture), this);

  // One line's height is measured at size 15, the size the label's font gets below; the two must
  // change together.
  const double line15 = getTextSize("操作频繁，稍后再试", 15).height();
  labelTip_ = new CustomFixedLabel(
      QRectF(20 + picture.width() + 15, (H - line15) / 2, kTipWidthBesideLink, line15), this);
  labelTip_->setFont(ui::systemFont(15));
  labelTip_->setAlignment(TextAlignment::kLeft);

  const QString look = QString::fromUtf8("点击查看");
  const double line14 = getTextSize(look.toStdString(), 14).height();
  labelLook_ = new CustomUrlLabel(QRectF(165, (H - line14) / 2, 70, line14), look, false,
                                  TextAlignment::kLeft, this);
  labelLook_->setFont(ui::systemFont(14));
  connect(labelLook_, &CustomUrlLabel::clicked, this, &CloudCollectionResultView::labelLookClick);
}

// Unreadable JSON returns false before any field is touched, so the fields keep the previous
// outcome. With valid JSON, defaults go in first and missing keys leave them: "{}" means op_type
// 0, kind 5 and failure, shown as "备份失败！".
bool CloudCollectionResultView::parseData(const std::string& extra_param) {
  std::optional<platform::Json> json = platform::parseJson(extra_param);
  if (!json) {
    platform::logf("[cloudCollectionDownload] parse data(%s) failed!", extra_param.c_str());
    return false;
  }
  const platform::JsonReader reader(*json);
  op_type_ = 0;
  reader.readInt32("type", op_type_);
  cloud_type_ = kBookmarkBackup;
  reader.readInt32("cloud_type", cloud_type_);
  is_success_ = false;
  reader.readBool("is_success", is_success_);
  error_code_.clear();
  reader.readString("error_code", error_code_);
  look_target_.clear();
  reader.readString("look_target", look_target_);
  return true;
}

void CloudCollectionResultView::updateView() {
  imagePic_->loadImageNamed(pictureName(cloud_type_, is_success_));
  labelTip_->setText(tipText(op_type_, cloud_type_, is_success_, error_code_));
  labelLook_->setVisible(is_success_);
  // Without the link the text may use the room up to the close cross, so that a failure's
  // longer text is not cut.
  QRectF tip = labelTip_->frame();
  // For a text starting at 75, a failure gets 250 - 20 - 75 = 155 instead of 80. The width is set
  // in both cases because the label may still have the other one from an earlier outcome.
  tip.setWidth(is_success_ ? kTipWidthBesideLink : kWidth - 20 - tip.x());
  labelTip_->setFrame(tip);
}

// Reports the operation, target and kind from the last parsed outcome, then closes the tip.
void CloudCollectionResultView::labelLookClick() {
  platform::logf("[CloudCollectionDownload]labelLookClick:op_type_=%d, url=%s, cloud_type = %d",
                 op_type_, look_target_.c_str(), cloud_type_);
  platform::Json data;
  data["type"] = op_type_;
  data["url"] = look_target_;
  data["cloud_type"] = cloud_type_;
  const std::string text = platform::dumpJson(data);
  platform::logf("[CloudCollectionDownload]labelLookClick:jsonData is %s, data is %s", text.c_str(),
                 text.c_str());
  DoCallBack(kTrellisCommandCloudCollectionLook, text);
  close();
}

void CloudCollectionResultView::close() {
  window()->close();
}

void CloudCollectionResultView::runCloseEvent() {
  // The pending delayed close is cancelled before the window goes.
  cancelEvent();
  close();
}

}  // namespace trellis
