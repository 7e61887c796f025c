/*
 * Lists what can be collected from a page and resizes itself as the host reports what the page
 * holds. initView builds the buttons, parseData takes the page's address and zeroes the counts,
 * and updateView lays the bubble out and tells the host that it is ready for counts. The host
 * answers through updateData, which goes back through resizeWnd when a displayed count changed.
 * Clicks end in report, which sends one command and closes the window. Coordinates grow upwards,
 * so y 0 is the bottom edge.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_view.h"

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_sep.h"
#include "trellis/ui/widgets/custom_view.h"
#include "trellis/ui/widgets/operiate_button.h"

namespace trellis {
namespace {

constexpr double W = CloudCollectionView::kWidth;
const QColor kHeadlineGrey = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
const QColor kOpenCollectionBlue =
    QColor::fromRgbF(0.2784313725490196f, 0.7019607843137254f, 0.984313725490196f);
const QColor kBackgroundGrey(245, 245, 245);
const QColor kLineGrey(229, 229, 229);
constexpr double kBackgroundRadius = 8;

}  // namespace

CloudCollectionView::CloudCollectionView(const QRectF& frame) : BaseView(frame) {}

CloudCollectionButton* CloudCollectionView::addItem(const char* image,
                                                    const char* title,
                                                    void (CloudCollectionView::*click)()) {
  // The position is provisional, as resizeView stacks the buttons. middleView_ is the parent and
  // must exist before the first call.
  auto* button = new CloudCollectionButton(QRectF(0, 0, W, kItemHeight), image,
                                           QString::fromUtf8(title), middleView_);
  connect(button, &PushButton::clicked, this, click);
  return button;
}

void CloudCollectionView::initView() {
  url_.clear();
  custom_name_.clear();

  topView_ = new CustomView(QRectF(0, 0, W, kTopBandHeight), this);
  const double line14 = getTextSize("把以下内容收藏到云端", 14).height();
  auto* headline =
      new CustomFixedLabel(QRectF(20, (kTopBandHeight - line14) / 2, W - 20, line14), topView_);
  headline->setText(QString::fromUtf8("把以下内容收藏到云端"));
  headline->setFont(ui::systemFont(14));
  headline->setAlignment(TextAlignment::kLeft);
  headline->setTextColor(kHeadlineGrey);
  new CustomSep(QRectF(0, 0, W, 1), topView_);

  // The height of two items is only a start value; resizeView replaces it with the height the
  // counts call for.
  middleView_ = new CustomView(QRectF(0, 0, W, 2 * kItemHeight), this);
  btnInfo_ = addItem("cloud_collection_news.png", "资讯", &CloudCollectionView::btnInfoClick);
  btnPic_ = addItem("cloud_collection_picture.png", "图片", &CloudCollectionView::btnPicClick);
  btnAudio_ = addItem("cloud_collection_audio.png", "音频", &CloudCollectionView::btnAudioClick);
  btnVideo_ = addItem("cloud_collection_vedio.png", "视频", &CloudCollectionView::btnVideoClick);
  btnMagnetLink_ =
      addItem("cloud_collection_download.png", "云下载", &CloudCollectionView::btnMagnetLinkClick);
  btnCapture_ = addItem("cloud_collection_web_page_pic.png", "整页截屏",
                        &CloudCollectionView::btnCaptureClick);
  btnAreaCapture_ = addItem("cloud_collection_area_capture_pic.png", "区域截图",
                            &CloudCollectionView::btnAreaCaptureClick);

  bottomView_ = new ui::View(QRectF(0, 0, W, kBottomBandHeight), this);
  auto* open = new OperiateButton(QRectF(10, 10, 200, 40), 13, bottomView_);
  open->setTitle(QString::fromUtf8("查看我的云收藏"));
  open->setRadius(5);
  open->setBordered(false);
  open->setTitleColor(kOpenCollectionBlue, Qt::white, Qt::white);
  connect(open, &PushButton::clicked, this, &CloudCollectionView::btnShowCloudCollectionClick);
}

bool CloudCollectionView::parseData(const std::string& extra_param) {
  PLATFORM_LOG_HERE("data = %s", extra_param.c_str());
  // Each request starts afresh: the host sends the counts of its page once told (command 49).
  url_.clear();
  custom_name_.clear();
  bool parsed = false;
  // Empty text and text that does not parse both return false, but the code below still runs,
  // leaving an empty url_ and zero counts.
  if (extra_param.empty()) {
    platform::logf("!!!%s.%d data length is 0!", __func__, __LINE__);
  } else if (std::optional<platform::Json> json = platform::parseJson(extra_param)) {
    const platform::JsonReader reader(*json);
    reader.readString("url", url_);
    reader.readString("custom_name", custom_name_);
    parsed = true;
    PLATFORM_LOG_HERE("url_ = %s, custom_name_ = %s", url_.c_str(), custom_name_.c_str());
  } else {
    PLATFORM_LOG_HERE("failed");
  }
  // Without this reset, the kinds found on the previous page would still take up rows when
  // updateView lays out the bubble. The buttons must already exist, so initView has to come first.
  for (CloudCollectionButton* button : {btnPic_, btnVideo_, btnAudio_, btnMagnetLink_}) {
    button->setCount(0);
  }
  return parsed;
}

void CloudCollectionView::updateView() {
  platform::logf("%s.%d", __func__, __LINE__);
  // Comes before the callback, so the bubble already has its height without media rows when the
  // host hears of it and may send counts.
  resizeWnd();
  DoCallBack(kTrellisCommandCloudCollectionFilled);
}

void CloudCollectionView::updateData(const std::string& url, const CloudCollectionCounts& counts) {
  PLATFORM_LOG_HERE("url=%s", url.c_str());
  // Counts can arrive after the bubble has moved on to another page. After a request without a
  // usable address url_ is empty, and then just an empty url matches.
  if (url != url_) {
    return;
  }
  bool changed = false;
  // The custom count has no kind of its own.
  const std::pair<CloudCollectionButton*, int32_t> shown[] = {{btnPic_, counts.pic},
                                                              {btnVideo_, counts.video},
                                                              {btnAudio_, counts.audio},
                                                              {btnMagnetLink_, counts.magnet}};
  for (const auto& [button, count] : shown) {
    // Comparing first spares a new layout when the host repeats its counts. A change of the link
    // count alone also leads to resizeWnd, although the height stays the same.
    if (button->count() != count) {
      button->setCount(count);
      changed = true;
    }
  }
  if (changed) {
    resizeWnd();
  }
}

std::vector<CloudCollectionButton*> CloudCollectionView::mediaButtons() const {
  // Listed from the bottom row upwards, since resizeView stacks the buttons in this order.
  return {btnVideo_, btnAudio_, btnPic_};
}

double CloudCollectionView::getMiddleViewHeight() const {
  // These four rows count whatever their numbers are: 4 × 60 = 240. With pictures and audio found
  // the sum is 240 + 2 × 60 = 360.
  double height = btnAreaCapture_->height() + btnCapture_->height() + btnInfo_->height() +
                  btnMagnetLink_->height();
  for (CloudCollectionButton* button : mediaButtons()) {
    // A kind is shown, and takes room, only once the browser found at least one.
    if (button->count() >= 1) {
      height += button->height();
    }
  }
  return height;
}

void CloudCollectionView::resizeWnd() {
  // With no media found this is 240 + 60 + 40 = 340, the height given in kLayout.
  const double height = getMiddleViewHeight() + kBottomBandHeight + kTopBandHeight;
  // When the view is itself the top-level window, the setFrame below does the whole job; a window
  // that is not a ui::View is left at its size.
  if (auto* wnd = qobject_cast<ui::View*>(window()); wnd && wnd != this) {
    const QRectF frame = wnd->frame();
    wnd->setFrame(QRectF(frame.x(), frame.y(), frame.width(), height));
  }
  // Must precede resizeView, which places the top band by the view's own height().
  setFrame(QRectF(0, 0, W, height));
  resizeView();
}

void CloudCollectionView::resizeView() {
  const double middle_height = getMiddleViewHeight();
  // The list starts right above the bottom band. At a height of 340 it covers y 60 to 300, and the
  // top band takes the remaining 40.
  middleView_->setFrame(QRectF(0, kBottomBandHeight, W, middle_height));
  topView_->setFrameOrigin(QPointF(0, height() - kTopBandHeight));
  bottomView_->setFrameOrigin(QPointF(0, 0));

  // y is the bottom edge of the next free row, so the first button placed ends up lowest. It must
  // add up the same rows as getMiddleViewHeight, or the list would leave a gap or overflow its
  // band.
  double y = 0;
  for (CloudCollectionButton* button : {btnAreaCapture_, btnCapture_, btnMagnetLink_}) {
    button->setFrameOrigin(QPointF(0, y));
    button->setVisible(true);
    y += button->height();
  }
  for (CloudCollectionButton* button : mediaButtons()) {
    const bool shown = button->count() >= 1;
    button->setVisible(shown);
    // A hidden button keeps its old origin and does not advance y, so the next one closes the gap.
    if (shown) {
      button->setFrameOrigin(QPointF(0, y));
      y += button->height();
    }
  }
  btnInfo_->setFrameOrigin(QPointF(0, y));
  btnInfo_->setVisible(true);
  update();
}

void CloudCollectionView::report(int32_t command, const std::string& data) {
  // The command goes out before the window closes, so the host's callback runs while the bubble is
  // still open.
  DoCallBack(command, data);
  window()->close();
}

void CloudCollectionView::btnInfoClick() {
  report(kTrellisCommandCollectArticle, url_);
}

void CloudCollectionView::btnPicClick() {
  report(kTrellisCommandCollectPictures);
}

void CloudCollectionView::btnAudioClick() {
  report(kTrellisCommandCollectAudio);
}

void CloudCollectionView::btnVideoClick() {
  report(kTrellisCommandCollectVideos);
}

void CloudCollectionView::btnMagnetLinkClick() {
  report(kTrellisCommandCloudDownloadLinks, url_);
}

void CloudCollectionView::btnCaptureClick() {
  report(kTrellisCommandCollectPageShot);
}

void CloudCollectionView::btnAreaCaptureClick() {
  report(kTrellisCommandCollectAreaShot);
}

void CloudCollectionView::btnShowCloudCollectionClick() {
  report(kTrellisCommandOpenCloudCollection);
}

void CloudCollectionView::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  const double h = height();
  // Stops one point above the lower edge of the top band, so the grey also lies under the
  // separator drawn next. At a height of 340 it reaches y 301.
  canvas.fillRoundedRect(QRectF(0, 0, W, h - 39), kBackgroundRadius, kBackgroundGrey);
  // The half point centres the line in its row: at a height of 340 it runs at y 300.5, between 300
  // and 301. The second line does the same in the top row of the bottom band.
  canvas.strokeLine(QPointF(0, h - 40 + 0.5), QPointF(W, h - 40 + 0.5), kLineGrey);
  canvas.strokeLine(QPointF(0, 59 + 0.5), QPointF(W, 59 + 0.5), kLineGrey);
}

}  // namespace trellis
