/*
 * Shows a download request that arrives as JSON and sends the user's final choice back as JSON.
 * Parsing stores the type and addresses in fields but puts the path and backup flag straight into
 * their widgets, which hold them from then on. Refreshing the view derives the label and picture
 * from the fields. Confirming gathers fields and widgets into one reply and closes the window;
 * cancelling closes it without a reply. The widgets must be built before parsing, because parsing
 * writes to them even when it fails.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_download_view.h"

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/core/controller.h"
#include "trellis/dialogs/common/dialog_title_row.h"
#include "trellis/dialogs/common/save_path_row.h"
#include "trellis/ui/widgets/check_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

constexpr double W = CloudCollectionDownloadView::kWidth;
constexpr double H = CloudCollectionDownloadView::kHeight;
// Neither getDownloadLabel nor getDownloadPic has a case for this value, so a failed parse leaves
// the label and picture blank. It equals the initial value of type_.
constexpr int32_t kUnsetType = 43;
const QColor kCountGrey =
    QColor::fromRgbF(0.6705882352941176f, 0.6705882352941176f, 0.6823529411764706f);

}  // namespace

CloudCollectionDownloadView::CloudCollectionDownloadView(const QRectF& frame) : BaseView(frame) {}

// Counts spaces and adds one, without looking at the pieces: "a b" gives 2, but "a  b" with two
// spaces gives 3, and a trailing space also adds one.
size_t CloudCollectionDownloadView::getDownloadCount(const std::string& url) {
  size_t pieces = 1;
  for (char c : url) {
    pieces += c == ' ' ? 1 : 0;
  }
  return pieces;
}

// Types 1 and 7 share a wording here and a picture in getDownloadPic; a new type needs a case in
// both.
QString CloudCollectionDownloadView::getDownloadLabel(int32_t type, size_t count) {
  switch (type) {
    case 0:
      return QString::fromUtf8("%1 张图片").arg(count);
    case 1:
    case 7:
      return QString::fromUtf8("%1 个云下载").arg(count);
    case 2:
      return QString::fromUtf8("%1 个视频").arg(count);
    default:
      return {};
  }
}

// An empty name tells updateView to clear the picture instead of loading one.
std::string CloudCollectionDownloadView::getDownloadPic(int32_t type) {
  switch (type) {
    case 0:
      return "cloud_collection_picture.png";
    case 1:
    case 7:
      return "cloud_collection_download.png";
    case 2:
      return "cloud_collection_vedio.png";
    default:
      return {};
  }
}

void CloudCollectionDownloadView::initView() {
  initElements();
}

void CloudCollectionDownloadView::initElements() {
  initTop();
  downloadInfo();
  initFilePath();
  initButtons();
}

// The row is placed at H minus its own height, while the button row sits at 0, so y grows upwards
// from the bottom edge.
void CloudCollectionDownloadView::initTop() {
  auto* top = new DialogTitleRow(W, H - DialogTitleRow::kHeight, QString::fromUtf8("云收藏"), this);
  // The title row's cross takes the same way out as cancel: the window closes and the host gets no
  // download command.
  connect(top->closeButton(), &PushButton::clicked, this, &CloudCollectionDownloadView::close);
}

void CloudCollectionDownloadView::downloadInfo() {
  auto* info = new ui::View(QRectF(0, 160, W, 108), this);
  labelDownloadCount_ = new CustomFixedLabel(QRectF(0, 15, W, 20), info);
  labelDownloadCount_->setFont(ui::systemFont(14));
  labelDownloadCount_->setTextColor(kCountGrey);
  // Centred across the window: (540 - 40) / 2 = 250.
  imageDownloadPic_ = new ImageView(QRectF((W - 40) / 2, 50, 40, 40), info);
}

void CloudCollectionDownloadView::initFilePath() {
  textPath_ = new SavePathRow(W, 100, 446, this);
}

void CloudCollectionDownloadView::initButtons() {
  auto* row = new ui::View(QRectF(0, 0, W, 100), this);
  btnSaveToZelk_ = new CheckButton(QRectF(25, 24, 150, 40), row);
  btnSaveToZelk_->setTitle(QString::fromUtf8("备份到Zelk生活"));
  btnSaveToZelk_->setFontSize(14);
  btnSaveToZelk_->setBordered(false);

  auto* download = new ThreeStateButton(QRectF(260, 24, 120, 40), row);
  download->setStyle(ThreeStateButton::kBlue);
  download->setTitle(QString::fromUtf8("下载"));
  download->setTitleFontSize(14);
  download->setBordered(false);
  connect(download, &PushButton::clicked, this, &CloudCollectionDownloadView::download);

  auto* cancel = new ThreeStateButton(QRectF(400, 24, 120, 40), row);
  cancel->setStyle(ThreeStateButton::kWhite);
  cancel->setTitle(QString::fromUtf8("取消"));
  cancel->setTitleFontSize(14);
  connect(cancel, &PushButton::clicked, this, &CloudCollectionDownloadView::cancel);
}

// Returns false when the text is not JSON. Otherwise each value gets a default before it is read,
// so a key missing from this request does not keep what the previous one left.
bool CloudCollectionDownloadView::parseData(const std::string& extra_param) {
  std::optional<platform::Json> json = platform::parseJson(extra_param);
  if (!json) {
    platform::logf("[cloudCollectionDownload] parse data(%s) failed!", extra_param.c_str());
    // Nothing of an earlier request may be downloaded again.
    type_ = kUnsetType;
    url_.clear();
    btnSaveToZelk_->setIsChecked(false);
    textPath_->setPath({});
    return false;
  }
  const platform::JsonReader reader(*json);
  // A missing type counts as 0, pictures, unlike unreadable JSON, which gives the unset type.
  type_ = 0;
  reader.readInt32("type", type_);
  url_.clear();
  reader.readString("url", url_);
  bool auto_upload = false;
  reader.readBool("auto_upload", auto_upload);
  btnSaveToZelk_->setIsChecked(auto_upload);
  std::string path;
  reader.readString("path", path);
  textPath_->setPath(QString::fromStdString(path));
  return true;
}

void CloudCollectionDownloadView::updateView() {
  labelDownloadCount_->setText(getDownloadLabel(type_, getDownloadCount(url_)));
  const std::string picture = getDownloadPic(type_);
  // A name that fails to load is treated like no name, so the picture of an earlier request does
  // not stay beside the new label.
  if (picture.empty() || !imageDownloadPic_->loadImageNamed(picture)) {
    imageDownloadPic_->setImage(QImage());
  }
  // Backing up needs an account.
  btnSaveToZelk_->setEnableState(Controller::getInstance().islogined_());
}

// The path and backup flag are read from the widgets at this moment, so the user's changes count;
// type and addresses go back as they were parsed.
void CloudCollectionDownloadView::download() {
  const std::string path = textPath_->path().toStdString();
  platform::logf("[CloudCollectionDownload]would download. type=%d, url=%s, path = %s", type_,
                 url_.c_str(), path.c_str());
  platform::Json data;
  data["type"] = type_;
  data["url"] = url_;
  data["auto_upload"] = btnSaveToZelk_->isChecked();
  data["path"] = path;
  const std::string text = platform::dumpJson(data);
  platform::logf("[CloudCollectionDownload]would download. NSJSONSerialization data is %s",
                 text.c_str());
  platform::logf("[CloudCollectionDownload]download data is %s", text.c_str());
  // The host receives the JSON before the window closes.
  DoCallBack(kTrellisCommandCloudCollectionDownload, text);
  close();
}

void CloudCollectionDownloadView::cancel() {
  close();
}

// Closes the window around the view, not just the view; the cross, cancel and download all end
// here.
void CloudCollectionDownloadView::close() {
  window()->close();
}

}  // namespace trellis
