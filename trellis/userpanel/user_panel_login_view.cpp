/*
 * Fills the signed-in header from one UserInfo: texts, badge, space bar and picture. setUserInfo
 * puts up the default picture, and onUserAvatarUpdate replaces it once the downloaded file is
 * there. The name's width decides where the badge stands, so setUserName sets both frames
 * together. startOver empties the header and also gives the constructor its first state.
 */
#include "trellis/userpanel/user_panel_login_view.h"

#include <QDateTime>
#include <QImage>

#include "platform/base/log.h"
#include "platform/ui/system_font.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_image_view.h"
#include "trellis/ui/widgets/custom_progress.h"
#include "trellis/ui/widgets/three_state_button.h"
#include "trellis/userpanel/user_info.h"
#include "trellis/userpanel/user_info_display.h"
#include "trellis/userpanel/user_name_fitting.h"
#include "trellis/userpanel/user_panel_command.h"

namespace trellis {
namespace {

constexpr char kDefaultAvatar[] = "user_head_default.png";
// The places of the name and badge for an empty or cut name; setUserName departs from them only
// when the name fits.
const QRectF kNameFrame(68, 38, 124, 20);
const QRectF kBadgeFrame(190, 40, 100, 20);
// Room the label's frame keeps beyond a name that fits.
constexpr double kNamePadding = 10;

// Pictures are drawn at twice the density, so that they stay sharp on high-density screens.
constexpr double kAvatarDensity = 2;

}  // namespace

UserPanelLoginView::UserPanelLoginView(const QRectF& frame, QWidget* parent)
    : UserPanelSection(frame, parent) {
  // The picture, texts, badge and sign-out button have frames relative to this group; the space
  // bar is placed in the section itself.
  auto* group = new ui::View(QRectF(20, 39, 320, 68), this);

  imageUser_ = new CustomImageView(QRectF(0, 8, 60, 60), group);
  imageUser_->setCornerRadius(22);
  imageUser_->setClipsToBounds(true);
  sendsCommand(imageUser_, &CustomImageView::clicked, kPanelAvatar);

  labelUserName_ = new CustomFixedLabel(kNameFrame, group);
  labelUserName_->setFont(ui::systemFont(kNameFontSize, true));
  labelUserName_->setAlignment(TextAlignment::kLeft);

  labelUserId_ = new CustomFixedLabel(QRectF(68, 16, 124, 20), group);
  labelUserId_->setFont(ui::systemFont(14));
  labelUserId_->setTextColor(Qt::gray);
  labelUserId_->setAlignment(TextAlignment::kLeft);

  imageVip_ = new CustomImageView(kBadgeFrame, group);
  sendsCommand(imageVip_, &CustomImageView::clicked, kPanelMembershipBadge);

  btnLogout_ = new ThreeStateButton(QRectF(270, 28, 50, 40), group);
  btnLogout_->setTitle(QString::fromUtf8("退出"));
  sendsCommand(btnLogout_, &PushButton::clicked, kPanelSignOut);

  proSpace_ = new CustomProgress(QRectF(20, 10, 320, 10), this);
  // Comes last because it writes to the child views created above.
  startOver();
}

void UserPanelLoginView::startOver() {
  labelUserId_->setText(QString());
  labelUserName_->setFrame(kNameFrame);
  labelUserName_->setText(QString());
  imageVip_->setFrame(kBadgeFrame);
  imageVip_->loadImageNamed("vip_fifteen_day.png");
  proSpace_->setPercent(0);
  proSpace_->setTitle(QString());
  showDefaultAvatar();
}

void UserPanelLoginView::setUserInfo(const UserInfo& info) {
  labelUserId_->setText(QString::number(info.user_id()));
  setUserName(info);
  // The badge is chosen for the current moment. Dividing by 1000.0 turns milliseconds into seconds
  // and keeps the fraction: 1500 becomes 1.5.
  imageVip_->loadImageNamed(
      membershipBadgeImage(info, QDateTime::currentMSecsSinceEpoch() / 1000.0));
  setSpaceInfo(info);
  // The downloaded picture replaces it when it arrives.
  showDefaultAvatar();
}

void UserPanelLoginView::setUserName(const UserInfo& info) {
  const QString name = QString::fromStdString(info.user_name());
  const double width = boldTextWidth(name, kNameFontSize);
  // The limit itself counts as too wide, so a name of exactly 120 is cut. Both frames are set
  // again here because an earlier, shorter name may have moved them.
  if (width >= kNameMaxWidth) {
    labelUserName_->setFrame(kNameFrame);
    labelUserName_->setText(getActualUserName(name, kNameFontSize, kNameMaxWidth));
    imageVip_->setFrame(kBadgeFrame);
    return;
  }
  QRectF label = kNameFrame;
  // A name 50 wide gets a label 60 wide, from x = 68 to 128, and the badge then starts at 128. Its
  // width and height stay the same.
  label.setWidth(width + kNamePadding);
  labelUserName_->setFrame(label);
  labelUserName_->setText(name);
  QRectF badge = kBadgeFrame;
  badge.moveLeft(label.right());
  imageVip_->setFrame(badge);
}

void UserPanelLoginView::setSpaceInfo(const UserInfo& info) {
  platform::logf("setSpaceInfo userinfo.size_used_percent_ = %f", info.size_used_percent());
  platform::logf("setSpaceInfo userinfo.size_total_ = %f", info.size_total());
  platform::logf("setSpaceInfo userinfo.size_remain_ = %f", info.size_remain());
  const std::string size = spaceUsageText(info);
  platform::logf("setSpaceInfo size = %s", size.c_str());
  proSpace_->setPercent(info.size_used_percent());
  proSpace_->setTitle(QString::fromStdString(size));
}

void UserPanelLoginView::onUserAvatarUpdate(const std::string& path) {
  platform::logf("Dorv:[UserPanel]onUserAvatarUpdate path is %s", path.c_str());
  setAvatar(path);
}

void UserPanelLoginView::setAvatar(const std::string& path) {
  platform::logf("Dorv:[UserPanel]setAvatar path is %s", path.c_str());
  const QImage image(QString::fromStdString(path));
  // A missing or unreadable file gives a null image; the picture already shown then stays.
  if (!image.isNull()) {
    showPicture(image);
  }
}

void UserPanelLoginView::showDefaultAvatar() {
  // If the default image cannot be loaded there is nothing to scale; the cached copy is left as it
  // is, and the next call tries again.
  if (!imageUser_->loadImageNamed(kDefaultAvatar)) {
    return;
  }
  // Scaled once: every showing of the panel starts from it.
  if (default_picture_.isNull()) {
    // Scales the image the view has just loaded, so this has to follow loadImageNamed.
    default_picture_ = filledPicture(imageUser_->image());
  }
  // Needed on every call, since the load above has put the unscaled image back into the view.
  imageUser_->setImage(default_picture_);
}

void UserPanelLoginView::showPicture(const QImage& image) {
  imageUser_->setImage(filledPicture(image));
}

// Scales a picture to cover the avatar's frame in device pixels. The 60 by 60 frame at density 2
// asks for 120 by 120; a picture of 200 by 100 keeps its proportions and becomes 240 by 120, wider
// than the frame, instead of leaving a gap. It reads the frame of imageUser_, which must exist by
// then.
QImage UserPanelLoginView::filledPicture(const QImage& image) const {
  // The picture fills the round frame whatever its size.
  QImage filled = image.scaled((imageUser_->frame().size() * kAvatarDensity).toSize(),
                               Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  // Tells Qt that 120 pixels stand for 60 logical units; without it the picture would count as
  // twice the frame's size.
  filled.setDevicePixelRatio(kAvatarDensity);
  return filled;
}

}  // namespace trellis
