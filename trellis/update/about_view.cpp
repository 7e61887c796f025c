/*
 * Fills and paints the about window. initView creates the child widgets and lays them out around a
 * sample version; updateView puts in the running browser's version and has adjustTextLocation
 * measure and centre the row again. paintEvent draws the background, banner, title and separators,
 * reading title_frame_ and the label frames that the layout left behind, so initView has to come
 * before either of them. Clicks on the update button and the two links go to handlers that pass
 * the request to VersionController and then close the window.
 */
#include "trellis/update/about_view.h"

#include <QStringList>

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/core/controller.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/three_state_button.h"
#include "trellis/update/version_controller.h"
#include "trellis/update/version_view_parts.h"

namespace trellis {
namespace {

constexpr double W = AboutView::kLayout.width;
constexpr double H = AboutView::kLayout.height;
constexpr double kRadius = 10;
constexpr double kRowGap = 8;
const QSizeF kTitleFallbackSize(230, 45);
const QColor kVersionBlue(67, 177, 251);
const QColor kSoftWhite(255, 255, 255, 204);
// Sizes the version labels until the first request fills them.
constexpr const char* kSampleVersion = "23.10.0.1";

}  // namespace

AboutView::AboutView(const QRectF& frame) : BaseView(frame) {}

QString AboutView::getBigVersion(const QString& version) {
  const QStringList parts = version.split('.');
  if (parts.size() >= 2) {
    return QString("%1.%2").arg(parts[0], parts[1]);
  }
  return parts.size() == 1 ? parts[0] : version;
}

QString AboutView::getFullVersion(const QString& version) {
  return QString::fromUtf8("版本：%1").arg(version);
}

void AboutView::initView() {
  closeButton_ = makeVersionCloseButton(this);
  connect(closeButton_, &PushButton::clicked, this, &AboutView::close);

  const QImage title = getImage("version_title.png");
  // Without the image the fallback size still gives the layout its anchor: x = (538 - 230) / 2 =
  // 154 and y = 410 - 45 - 180 = 185. The version labels are placed from this frame, so it must be
  // set before them.
  const QSizeF title_size = title.isNull() ? kTitleFallbackSize : ui::Canvas::imageSize(title);
  title_frame_ =
      QRectF(QPointF((W - title_size.width()) / 2, H - title_size.height() - 180), title_size);

  const double line16 = getTextSize("0", 16).height();
  bigVersionLabel_ = new CustomFixedLabel(
      QRectF(title_frame_.right() - 50, title_frame_.y() + 9, 60, line16), this);
  bigVersionLabel_->setFont(ui::systemFont(16));
  bigVersionLabel_->setTextColor(kVersionBlue);
  bigVersionLabel_->setSelectable(true);
  bigVersionLabel_->setText(getBigVersion(kSampleVersion));

  const double row_y = title_frame_.y() - line16 - 20;
  const QString sample = getFullVersion(kSampleVersion);
  fullVersionLabel_ =
      new CustomFixedLabel(QRectF(0, row_y, versionRowItemWidth(sample, 16), line16), this);
  fullVersionLabel_->setFont(ui::systemFont(16));
  fullVersionLabel_->setTextColor(kSoftWhite);
  fullVersionLabel_->setSelectable(true);
  fullVersionLabel_->setText(sample);

  // The links get a y and a height but no x here; adjustTextLocation places them along the row at
  // the end.
  websiteLabel_ = makeVersionLink(QString::fromUtf8("进入官网"), 16, row_y, line16, this);
  connect(websiteLabel_, &CustomLabel::clicked, this, &AboutView::enterWebsite);
  onlineHelpLabel_ = makeVersionLink(QString::fromUtf8("在线帮助"), 16, row_y, line16, this);
  connect(onlineHelpLabel_, &CustomLabel::clicked, this, &AboutView::onlineHelp);

  updateButton_ = new ThreeStateButton(QRectF((W - 280) / 2, 30, 280, 50), this);
  updateButton_->setTitle(QString::fromUtf8("检查更新"));
  updateButton_->setStyle(ThreeStateButton::kBlue);
  updateButton_->setBordered(false);
  updateButton_->setTitleFontSize(16);
  updateButton_->setRadius(4);
  connect(updateButton_, &PushButton::clicked, this, &AboutView::onlineUpdate);

  adjustTextLocation();
}

void AboutView::updateView() {
  const QString version = QString::fromStdString(Controller::getInstance().browserVersion());
  bigVersionLabel_->setText(getBigVersion(version));
  fullVersionLabel_->setText(getFullVersion(version));
  adjustTextLocation();
}

// The label's width must follow its text before the row is centred, or the row would be laid out
// for the previous version. The final update() is needed because the separators are painted by
// this view from the label frames, not by the labels.
void AboutView::adjustTextLocation() {
  QRectF frame = fullVersionLabel_->frame();
  frame.setWidth(versionRowItemWidth(fullVersionLabel_->text(), 16));
  fullVersionLabel_->setFrame(frame);
  centerVersionRow({fullVersionLabel_, websiteLabel_, onlineHelpLabel_}, W, kRowGap);
  update();
}

void AboutView::close() {
  window()->close();
}

void AboutView::onlineUpdate() {
  // The update window is requested first, and this one closes afterwards.
  VersionController::getInstance().showUpdateWnd();
  close();
}

void AboutView::enterWebsite() {
  VersionController::getInstance().enterWebsite();
  close();
}

void AboutView::onlineHelp() {
  VersionController::getInstance().onlineHelp();
  close();
}

void AboutView::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  canvas.fillRoundedRect(bounds(), kRadius, Qt::white);
  // Painted over the white background, so the order of these two calls matters.
  paintVersionBanner(canvas, getImage("about_bg_mac.png"), QRectF(0, 110, W, H - 110), kRadius);
  const QImage title = getImage("version_title.png");
  if (!title.isNull()) {
    canvas.drawImage(title, QPointF(title_frame_.x(), title_frame_.y()));
  }
  // Two frames for three items: a separator follows the first and the second, none the last.
  paintSeparatorsAfter(canvas, {fullVersionLabel_->frame(), websiteLabel_->frame()});
}

}  // namespace trellis
