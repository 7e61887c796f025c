#pragma once

#include <QImage>

#include <string>

#include "trellis/userpanel/user_panel_section.h"

namespace trellis {

class CustomFixedLabel;
class CustomImageView;
class CustomProgress;
class ThreeStateButton;
class UserInfo;

// The header for a signed-in user: picture, name (cut to fit), id, membership badge, the cloud
// space bar and "退出".
class UserPanelLoginView : public UserPanelSection {
  Q_OBJECT

 public:
  // Room for the name; a name this wide or wider is cut.
  static constexpr double kNameMaxWidth = 120;
  static constexpr int kNameFontSize = 17;

  explicit UserPanelLoginView(const QRectF& frame, QWidget* parent);

  void setUserInfo(const UserInfo& info);
  void setUserName(const UserInfo& info);
  void setSpaceInfo(const UserInfo& info);
  // The picture file of the user's avatar arrived.
  void onUserAvatarUpdate(const std::string& path);
  void setAvatar(const std::string& path);

  // UserPanelSection: no user shown.
  void startOver() override;

  CustomImageView* imageUser() const { return imageUser_; }
  CustomImageView* imageVip() const { return imageVip_; }
  CustomFixedLabel* labelUserName() const { return labelUserName_; }
  CustomFixedLabel* labelUserId() const { return labelUserId_; }
  ThreeStateButton* btnLogout() const { return btnLogout_; }
  CustomProgress* proSpace() const { return proSpace_; }

 private:
  void showDefaultAvatar();
  void showPicture(const QImage& image);
  QImage filledPicture(const QImage& image) const;

  CustomImageView* imageUser_;
  CustomImageView* imageVip_;
  CustomFixedLabel* labelUserName_;
  CustomFixedLabel* labelUserId_;
  ThreeStateButton* btnLogout_;
  CustomProgress* proSpace_;
  QImage default_picture_;
};

}  // namespace trellis
