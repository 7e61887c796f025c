#pragma once

#include <string>

#include "trellis/userpanel/user_panel_section.h"

namespace trellis {

class OperiateButton;

// The header while nobody is signed in: the sign-in button.
class UserPanelLogoutView : public UserPanelSection {
  Q_OBJECT

 public:
  explicit UserPanelLogoutView(const QRectF& frame, QWidget* parent);

  OperiateButton* btnLogin() const { return btnLogin_; }

 private:
  // Named for the header's backdrop, which is not drawn.
  const std::string bgImageName_ = "userinfo_background.png";
  OperiateButton* btnLogin_;
};

}  // namespace trellis
