/*
 * Shows a single picture-backed button whose click leaves the band as kPanelSignIn.
 */
#include "trellis/userpanel/user_panel_logout_view.h"

#include "trellis/ui/widgets/operiate_button.h"
#include "trellis/userpanel/user_panel_command.h"

namespace trellis {

UserPanelLogoutView::UserPanelLogoutView(const QRectF& frame, QWidget* parent)
    : UserPanelSection(frame, parent),
      btnLogin_(new OperiateButton(QRectF(70, 38, 220, 54), 16, this)) {
  btnLogin_->setBordered(false);
  btnLogin_->setTitle(QString::fromUtf8("登录Zelk浏览器"));
  btnLogin_->setRadius(5);
  // The title stays white in all three states; only the background pictures tell them apart.
  btnLogin_->setTitleColor(Qt::white, Qt::white, Qt::white);
  btnLogin_->setBackgroundImage("login_button.png", "login_button_hover.png",
                                "login_button_press.png");
  sendsCommand(btnLogin_, &PushButton::clicked, kPanelSignIn);
}

}  // namespace trellis
