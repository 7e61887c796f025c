/*
 * Builds three clickable rows once and then adapts them to each request. A click on a row leaves
 * as `commandChosen`; the copy button inside the about row fills the clipboard first and then
 * reports a command of its own. `setUserData` creates nothing: it shows, moves, renames and
 * enables what the constructor made, and always starts from stored frames, so repeated requests do
 * not add up. The about row also reports its pointer state to this view, which picks the copy
 * picture by it.
 */
#include "trellis/userpanel/user_panel_system_view.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <string>

#include "trellis/base/resources.h"
#include "trellis/core/controller.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/operiate_button.h"
#include "trellis/ui/widgets/pointer_state.h"
#include "trellis/userpanel/user_data.h"
#include "trellis/userpanel/user_panel_command.h"

namespace trellis {
namespace {

constexpr double kRowHeight = 30;
constexpr int kRowFontSize = 13;
const QColor kDefaultBrowserBlue(95, 200, 248);
const QRectF kCopyFrame(320, 6, 18, 18);
// The tag covers x 280 to 342, which includes the usual place of the copy button at 320. Moved to
// 250, the button ends at 268, 12 points before the tag.
const QRectF kCopyFrameBesideTag(250, 6, 18, 18);
constexpr char kCopyGrey[] = "version_copy_grey.png";
constexpr char kCopyWhite[] = "version_copy_white.png";

}  // namespace

UserPanelSystemView::UserPanelSystemView(const QRectF& frame, QWidget* parent)
    : UserPanelSection(frame, parent) {
  addRowLabel(addRow(82, kPanelFeedback), QRectF(30, 6, 300, 18), QString::fromUtf8("问题反馈"),
              kRowFontSize, colors::kTitleGrey);
  btnSetDefault_ = addRow(46, kPanelSetDefaultBrowser);
  SetDefaultLabel_ =
      addRowLabel(btnSetDefault_, QRectF(30, 0, 300, 24), QString::fromUtf8("设置为默认浏览器"),
                  kRowFontSize, kDefaultBrowserBlue);
  addAboutContent(addRow(10, kPanelAbout));
}

CustomButton* UserPanelSystemView::addRow(double y, int32_t command) {
  auto* row = new CustomButton(QRectF(0, y, frame().width(), kRowHeight), this);
  sendsCommand(row, &CustomButton::clicked, command);
  return row;
}

void UserPanelSystemView::addAboutContent(CustomButton* row) {
  const QString about = QString::fromUtf8("关于Zelk浏览器");
  const QSizeF about_size = getTextSize(about.toStdString(), kVersionFontSize);
  // The right edge of this label, 20 points beyond the text, is the limit that `setUserData` keeps
  // the version text behind.
  AboutLabel_ = addRowLabel(row,
                            QRectF(30, (kRowHeight - about_size.height()) / 2,
                                   about_size.width() + 20, about_size.height()),
                            about, kVersionFontSize, colors::kTitleGrey);

  const QString version =
      QString::fromUtf8("当前版本V%1")
          .arg(QString::fromStdString(Controller::getInstance().browserVersion()));
  const QSizeF version_size = getTextSize(version.toStdString(), kVersionFontSize);
  // Kept as the place without the tag. In a band 360 wide, a version text of 100 gives x 215 and
  // width 110.
  CurVersionLabelFrame_ =
      QRectF(frame().width() - version_size.width() - 45, (kRowHeight - version_size.height()) / 2,
             version_size.width() + 10, version_size.height());
  CurVersionLabel_ =
      addRowLabel(row, CurVersionLabelFrame_, version, kVersionFontSize, colors::kTitleGrey);

  CopyBtn_ = new ImageButton(kCopyFrame, row);
  CopyBtn_->setBordered(false);
  CopyBtn_->setToolTip(QString::fromUtf8("复制版本号"));
  CopyBtn_->setNormalImageName(kCopyGrey);
  CopyBtn_->setHoverImageName(kCopyWhite);
  CopyBtn_->setPressImageName(kCopyWhite);
  connect(CopyBtn_, &PushButton::clicked, this, &UserPanelSystemView::copyVersion);
  // Registered after `CopyBtn_` is set, because `OnMouseChanged` uses it.
  row->addMouseObserver(this);

  VersionTipBtn_ = new OperiateButton(QRectF(280, 5, 62, 18), 11, row);
  VersionTipBtn_->setBordered(false);
  VersionTipBtn_->setTitle(QString::fromUtf8("有新版本"));
  VersionTipBtn_->setTitleColor(Qt::white, Qt::white, Qt::white);
  VersionTipBtn_->setBackgroundImage("upgrade_bk.png", "upgrade_bk.png", "upgrade_bk.png");
  VersionTipBtn_->hide();
}

// Copies the bare version, without the words shown before it in the row. The clipboard is filled
// before the signal, since the panel closes on the command.
void UserPanelSystemView::copyVersion() {
  QGuiApplication::clipboard()->setText(
      QString::fromStdString(Controller::getInstance().browserVersion()));
  emit commandChosen(kPanelVersionCopied);
}

// Changes the normal picture, because the pointer can be on the row without being on the button,
// where the button's own hover picture does not apply.
void UserPanelSystemView::OnMouseChanged(int32_t state) {
  CopyBtn_->setNormalImageName(PointerState::isHotState(state) ? kCopyWhite : kCopyGrey);
}

void UserPanelSystemView::setUserData(const UserData& data) {
  has_new_version_ = data.has_new_version();
  VersionTipBtn_->setVisible(has_new_version_);
  QRectF label = CurVersionLabelFrame_;
  if (has_new_version_) {
    // The tag's 62 points and a gap of 10 make a shift of 72.
    label.moveLeft(label.x() - VersionTipBtn_->frame().width() - 10);
    // A version too long for the room left would run over "关于Zelk浏览器": it starts after it
    // and ends, cut, before the copy button.
    const double left = AboutLabel_->frame().right();
    // With an about text of 90 the limit is 30 + 110 = 140. A version text of 130 would start at
    // 360 - 130 - 45 - 72 = 113, so it starts at 140 and is cut to 110, ending at 250.
    if (label.x() < left) {
      label = QRectF(left, label.y(), std::min(label.width(), kCopyFrameBesideTag.x() - left),
                     label.height());
    }
  }
  // Both frames are set on every call, with or without the tag, so a request without a new version
  // undoes the move of an earlier one.
  CurVersionLabel_->setFrame(label);
  CopyBtn_->setFrame(has_new_version_ ? kCopyFrameBesideTag : kCopyFrame);

  const bool is_default = data.is_default_browser();
  SetDefaultLabel_->setText(
      QString::fromUtf8(is_default ? "已设为默认浏览器" : "设置为默认浏览器"));
  // The label is a control of its own and is switched along with the row. Setting both each time
  // lets a later request enable the entry again.
  btnSetDefault_->setEnabled(!is_default);
  SetDefaultLabel_->setEnabled(!is_default);
}

}  // namespace trellis
