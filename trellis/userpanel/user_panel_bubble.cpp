/*
 * Runs one panel window through repeated requests. setUserData parses the text, hands the result
 * to the view and asks the controller for the picture; the answer comes back through the avatar
 * subscription to OnAvatarUpdate, which passes it on only if its address is the current user's.
 * Losing the focus closes the window, and closing drops the subscription, so startOver has to
 * subscribe again before the next request.
 */
#include "trellis/userpanel/user_panel_bubble.h"

#include <QCloseEvent>

#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/ui/key_window_tracker.h"
#include "trellis/core/controller.h"
#include "trellis/ui/widgets/menu_list.h"
#include "trellis/userpanel/avatar_subscription.h"
#include "trellis/userpanel/user_data.h"
#include "trellis/userpanel/user_panel_login_view.h"
#include "trellis/userpanel/user_panel_operiate_view.h"
#include "trellis/userpanel/user_panel_view.h"

namespace trellis {

UserPanelBubble::UserPanelBubble(const QRectF& content_rect, MenuList& menus)
    : BaseWindow(content_rect), menus_(menus), avatar_subscription_(subscribeToAvatars()) {}

// Defined here because the unique_ptr members need the complete AvatarSubscription and UserData
// types to delete them.
UserPanelBubble::~UserPanelBubble() = default;

std::unique_ptr<AvatarSubscription> UserPanelBubble::subscribeToAvatars() {
  // The callback captures this, so the subscription must not outlive the window; the window holds
  // it as a member.
  return std::make_unique<AvatarSubscription>(
      [this](const std::string& address, const std::string& path) {
        OnAvatarUpdate(address, path);
      });
}

void UserPanelBubble::startOver() {
  view()->startOver();
  menus_.notifyAllExited();
  if (QWidget* focused = focusWidget()) {
    focused->clearFocus();
  }
  // Has to be cleared for each request: windowDidResignKey reads it to tell a focus still on its
  // way from one that was lost.
  has_been_key_ = false;
  user_data_.reset();
  avatar_subscription_ = subscribeToAvatars();
  registerKeyStateEventTap();
}

UserPanelView* UserPanelBubble::view() const {
  // The cast is unchecked and relies on getContentView creating a UserPanelView.
  return static_cast<UserPanelView*>(contentView());
}

std::unique_ptr<BaseView> UserPanelBubble::getContentView(const QRectF& content_rect) {
  setIsRegisterKeyState(true);
  return BaseView::create<UserPanelView>(QRectF(QPointF(), content_rect.size()), menus_);
}

void UserPanelBubble::setUserData(const std::string& text) {
  if (!user_data_) {
    user_data_ = std::make_unique<UserData>();
  }
  const bool parsed = user_data_->ParserUserData(text);
  platform::logf("UserPanel ParserUserData ret is %s", parsed ? "Y" : "N");
  // Runs after a failed parse too; the view then shows whatever the data object holds.
  view()->setUserData(*user_data_);
  if (user_data_->user_info_valid()) {
    const UserInfo& info = user_data_->user_info();
    Controller& controller = Controller::getInstance();
    // The cache refreshes these files when the service says the user's picture changed.
    std::vector<std::string> urls;
    for (const std::string& url : {info.face_l(), info.face_m(), info.face_s()}) {
      if (!url.empty()) {
        urls.push_back(url);
      }
    }
    controller.setUserAvatarUrls(std::move(urls));
    // The small picture is the one shown. OnAvatarUpdate compares against the same face_s, so a
    // change of size here must be made there as well.
    controller.getUserAvatar(info.face_s());
  }
}

void UserPanelBubble::OnAvatarUpdate(const std::string& address, const std::string& path) {
  const int64_t user_id = user_data_ ? user_data_->user_info().user_id() : 0;
  platform::logf("Dorv:[UserPanel]OnAvatarUpdate path is %s,url=%s,cur_user_id=%lld", path.c_str(),
                 address.c_str(), static_cast<long long>(user_id));
  if (user_data_ && user_data_->user_info_valid() && address == user_data_->user_info().face_s()) {
    view()->loginView()->onUserAvatarUpdate(path);
  }
}

void UserPanelBubble::updatePageScaleValue(int32_t percent) {
  // Before the first data there is no object to update, but the view still takes the new value.
  if (user_data_) {
    user_data_->set_scale_value(percent);
  }
  view()->operiateView()->setScaleValue(percent);
}

void UserPanelBubble::windowDidResignKey(QWidget*) {
  if (!isVisible()) {
    return;
  }
  // Another window of the application gave up the focus while the window system has yet to hand
  // it to the new panel: the focus is on its way here, not elsewhere.
  if (!has_been_key_ && !ui::KeyWindowTracker::instance().keyWindow()) {
    return;
  }
  menus_.notifyAllExited();
  close();
}

bool UserPanelBubble::event(QEvent* event) {
  // Once this is set, the next loss of focus closes a visible panel, whichever window is key.
  if (event->type() == QEvent::WindowActivate) {
    has_been_key_ = true;
  }
  return BaseWindow::event(event);
}

void UserPanelBubble::closeEvent(QCloseEvent* event) {
  menus_.notifyAllExited();
  // Ends delivery for a closed panel; startOver makes the next subscription.
  avatar_subscription_.reset();
  BaseWindow::closeEvent(event);
}

}  // namespace trellis
