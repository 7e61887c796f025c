#pragma once

#include <cstdint>

#include "trellis/ui/base_view.h"

namespace trellis {

class ImageView;
class MenuList;
class UserData;
class UserPanelControlView;
class UserPanelLoginView;
class UserPanelLogoutView;
class UserPanelOperiateView;
class UserPanelSection;
class UserPanelSystemView;

// Content of the user panel, 360 × 600: the account header in one of its three forms, the
// function grid, the page operations and the system entries. Every entry reports its command
// through `commandChosen`; the pointer's moves let the panel's menu list close hover menus.
class UserPanelView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 360;
  static constexpr double kHeight = 600;

  void setUserData(const UserData& data);
  // Back to the state of a new content view, before the panel is shown again for a new request:
  // no pointer over any control, the bands and their menus as new.
  void startOver();

  ImageView* incogoitoImageView() const { return incogoitoImageView_; }
  UserPanelLoginView* loginView() const { return loginView_; }
  UserPanelLogoutView* logoutView() const { return logoutView_; }
  UserPanelControlView* controlView() const { return controlView_; }
  UserPanelOperiateView* operiateView() const { return operiateView_; }
  UserPanelSystemView* systemView() const { return systemView_; }

  // ui::TrackingArea::Owner:
  void mouseMoved(const ui::PointerEvent& event) override;

 signals:
  void commandChosen(int32_t command);

 protected:
  UserPanelView(const QRectF& frame, MenuList& menus);

  // BaseView:
  void initView() override;
  void doMouseEntered(const QPointF& point_in_window) override;
  void doMouseExited(const QPointF& point_in_window) override;

 private:
  template <typename Section>
  Section* addSection(Section* section);
  void judgeMouseInMenu(const QPointF& point_in_window);

  MenuList& menus_;
  ImageView* incogoitoImageView_ = nullptr;
  UserPanelLoginView* loginView_ = nullptr;
  UserPanelLogoutView* logoutView_ = nullptr;
  UserPanelControlView* controlView_ = nullptr;
  UserPanelOperiateView* operiateView_ = nullptr;
  UserPanelSystemView* systemView_ = nullptr;
};

}  // namespace trellis
