#include "trellis/userpanel/user_panel_view.h"

#include "platform/base/log.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/tracking_area.h"
#include "platform/ui/window_geometry.h"
#include "trellis/core/controller.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/menu_list.h"
#include "trellis/userpanel/user_data.h"
#include "trellis/userpanel/user_panel_control_view.h"
#include "trellis/userpanel/user_panel_login_view.h"
#include "trellis/userpanel/user_panel_logout_view.h"
#include "trellis/userpanel/user_panel_operiate_view.h"
#include "trellis/userpanel/user_panel_system_view.h"

namespace trellis {
namespace {

const QRectF kHeaderFrame(0, 470, 360, 130);

// A thin line between two bands.
void addSeparator(ui::View* parent, double y) {
  // Centred in the 360 width, with 34 free on both sides; the visible stroke is one point high in
  // the middle of the 5.
  auto* line = new ui::View(QRectF(34, y, 292, 5), parent);
  auto* stroke = new ui::View(QRectF(0, 2, 292, 1), line);
  stroke->setBackgroundColor(colors::kSeparatorGrey);
}

}  // namespace

UserPanelView::UserPanelView(const QRectF& frame, MenuList& menus)
    : BaseView(frame), menus_(menus) {}

// A template so that the caller gets the concrete section type back for its member.
template <typename Section>
Section* UserPanelView::addSection(Section* section) {
  connect(section, &UserPanelSection::commandChosen, this, &UserPanelView::commandChosen);
  return section;
}

void UserPanelView::initView() {
  setBackgroundColor(Qt::white);
  setCornerRadius(3);

  incogoitoImageView_ = new ImageView(kHeaderFrame, this);
  incogoitoImageView_->loadImageNamed("stealth_bk.png");
  incogoitoImageView_->hide();
  loginView_ = addSection(new UserPanelLoginView(kHeaderFrame, this));
  // With login and incognito hidden, the signed-out header is what shows until the first
  // setUserData.
  loginView_->hide();
  logoutView_ = addSection(new UserPanelLogoutView(kHeaderFrame, this));

  // Together the bands fill 600 points: system to 118, operations 123 to 283, this grid 310 to
  // 470, then the header.
  controlView_ = addSection(new UserPanelControlView(QRectF(0, 310, 360, 160), menus_, this));
  addSeparator(this, 287);
  operiateView_ = addSection(new UserPanelOperiateView(QRectF(0, 123, 360, 160), menus_, this));
  addSeparator(this, 118);
  systemView_ = addSection(new UserPanelSystemView(QRectF(0, 0, 360, 118), this));
}

void UserPanelView::startOver() {
  ui::TrackingArea::startOverWithin(this);
  for (UserPanelSection* section : std::initializer_list<UserPanelSection*>{
           loginView_, logoutView_, controlView_, operiateView_, systemView_}) {
    section->startOver();
  }
}

void UserPanelView::setUserData(const UserData& data) {
  const bool is_incognito = data.is_incogoito();
  incogoitoImageView_->setVisible(is_incognito);
  bool signed_in = false;
  if (!is_incognito) {
    const bool host_signed_in = Controller::getInstance().islogined_();
    if (!host_signed_in) {
      platform::logf("[UserPanel] user not login!");
    }
    // The id is read only from a valid profile; id 0 counts as signed out.
    signed_in = host_signed_in && data.user_info_valid() && data.user_info().user_id() != 0;
    if (signed_in) {
      loginView_->setUserInfo(data.user_info());
    }
  }
  loginView_->setVisible(!is_incognito && signed_in);
  logoutView_->setVisible(!is_incognito && !signed_in);
  // The list type is spelled out because the three pointers have different types.
  for (UserPanelSection* section :
       std::initializer_list<UserPanelSection*>{controlView_, operiateView_, systemView_}) {
    section->setUserData(data);
  }
}

void UserPanelView::mouseMoved(const ui::PointerEvent& event) {
  judgeMouseInMenu(event.location_in_window);
}

void UserPanelView::doMouseEntered(const QPointF& point_in_window) {
  judgeMouseInMenu(point_in_window);
}

void UserPanelView::doMouseExited(const QPointF& point_in_window) {
  // Moving onto an open menu, which lies over the panel, is no leaving.
  if (!ui::frameContains(bounds(), point_in_window)) {
    menus_.notifyAllExited();
  }
}

void UserPanelView::judgeMouseInMenu(const QPointF& point_in_window) {
  // The window's origin goes along so that the point can be related to the screen.
  const QRectF frame = ui::windowFrame(window());
  menus_.judgeMouseInMenu(point_in_window, QPointF(frame.x(), frame.y()));
}

}  // namespace trellis
