/*
 * Fills a small tip with one picture, one animation and one line of text, chosen by a number in
 * the host's JSON. initView creates the three children, so it has to run before anything calls
 * setParam. parseData stores the number in type_, and updateView uses it as an index into kLooks
 * and hands the row found to setParam. Callers can also use setParam directly, which leaves type_
 * as it was.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_upload_view.h"

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/cloud_collection/tip_close_button.h"
#include "trellis/ui/widgets/animation_image_view.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

constexpr double W = CloudCollectionUploadView::kWidth;
constexpr double H = CloudCollectionUploadView::kHeight;
// Must stay outside the indexes of kLooks, which run from 0 to 6, so that JSON without a type
// selects no row.
constexpr int32_t kUnsetType = 43;

// What the tip shows while the host saves one kind.
struct UploadLook {
  const char* picture;
  const char* animation;
  const char* tip;
};

// Indexed by type_, so the order of the rows is part of the contract with the host: type 4 is the
// fifth row.
const UploadLook kLooks[] = {
    {"cloud_collection_picture.png", "cloud_collection_picture_loading.png", "正在添加图片..."},
    {"cloud_collection_audio.png", "cloud_collection_audio_loading.png", "正在添加音频..."},
    {"cloud_collection_vedio.png", "cloud_collection_vedio_loading.png", "正在添加视频..."},
    {"cloud_collection_web_page_pic.png", "cloud_collection_web_page_pic_loading.png",
     "正在保存整页截屏..."},
    {"cloud_collection_news.png", "cloud_collection_picknews_loading.png", "正在保存资讯..."},
    {"cloud_collection_bookmark.png", "cloud_collection_vedio_loading.png", "正备份至Zelk生活..."},
    {"cloud_collection_web_page_pic.png", "cloud_collection_web_page_pic_loading.png",
     "正在添加图片..."},
};

QSizeF imageSizeOr(const std::string& name, QSizeF fallback) {
  const QImage image = getImage(name);
  return image.isNull() ? fallback : ui::Canvas::imageSize(image);
}

}  // namespace

CloudCollectionUploadView::CloudCollectionUploadView(const QRectF& frame) : BaseView(frame) {}

void CloudCollectionUploadView::initView() {
  addTipCloseButton(this);
  const QSizeF spinner = imageSizeOr("cloud_collection_picknews_loading.png", QSizeF(48, 48));
  imageAnimal_ =
      new AnimationImageView(QRectF(QPointF(20, (H - spinner.height()) / 2), spinner), this);
  // Created after the spinner, so it is stacked above it. Both share one centre: with the fallback
  // sizes the spinner starts at x 20 and the picture at (48 - 40) / 2 + 20 = 24.
  const QSizeF picture = imageSizeOr("cloud_collection_news.png", QSizeF(40, 40));
  imagePic_ = new ImageView(
      QRectF(QPointF((spinner.width() - picture.width()) / 2 + 20, (H - picture.height()) / 2),
             picture),
      this);
  const double line15 = getTextSize("正在保存资讯...", 15).height();
  labelTip_ =
      new CustomFixedLabel(QRectF(20 + spinner.width() + 15, (H - line15) / 2, 150, line15), this);
  labelTip_->setFont(ui::systemFont(15));
  labelTip_->setAlignment(TextAlignment::kLeft);
}

bool CloudCollectionUploadView::parseData(const std::string& extra_param) {
  std::optional<platform::Json> json = platform::parseJson(extra_param);
  // Returning before the reset below leaves type_ with the kind of the previous request.
  if (!json) {
    platform::logf("[cloudCollectionDownload] parse data(%s) failed!", extra_param.c_str());
    return false;
  }
  type_ = kUnsetType;
  platform::JsonReader(*json).readInt32("type", type_);
  return true;
}

void CloudCollectionUploadView::updateView() {
  // The range check has to come before the lookup, since the number is taken from the host
  // unchecked.
  if (type_ < 0 || type_ >= static_cast<int32_t>(std::size(kLooks))) {
    return;  // other kinds keep what the tip showed
  }
  const UploadLook& look = kLooks[type_];
  setParam(look.picture, look.animation, QString::fromUtf8(look.tip));
}

void CloudCollectionUploadView::setParam(const std::string& picture,
                                         const std::string& animation,
                                         const QString& tip) {
  imagePic_->loadImageNamed(picture);
  imageAnimal_->loadImageNamed(animation);
  labelTip_->setText(tip);
}

}  // namespace trellis
