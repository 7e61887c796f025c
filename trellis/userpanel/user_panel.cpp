/*
 * Serves each request for the panel: it stores the host's callback, readies a window, places it,
 * clamps it to the screen and fills it with the request's data before bringing it to the front.
 * Closing leaves the window and its menu list in place, so a later request with equal build inputs
 * reuses them. A chosen command arrives by signal at DoCallback, which reports it through the view
 * and then closes menus and panel.
 */
#include "trellis/userpanel/user_panel.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_level.h"
#include "trellis/base/screen_lookup.h"
#include "trellis/userpanel/user_panel_bubble.h"
#include "trellis/userpanel/user_panel_view.h"

namespace trellis {
namespace {

// The host's point is the panel's upper-right corner.
constexpr int32_t kUpperRightCorner = 4;
constexpr double kRadius = 10;

}  // namespace

UserPanel& UserPanel::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static UserPanel* panel = BaseWndController::create<UserPanel>().release();
  return *panel;
}

UserPanel::UserPanel() = default;

void UserPanel::initWindow() {
  setLocation(kUpperRightCorner);
  setIsWindowCanMove(false);
  setRadius(kRadius);
}

UserPanelBubble* UserPanel::bubble() const {
  // The cast holds because reInitWindow installs only UserPanelBubble windows; a null window stays
  // null.
  return static_cast<UserPanelBubble*>(window());
}

UserPanelView* UserPanel::view() const {
  return bubble() ? bubble()->view() : nullptr;
}

void UserPanel::show(const WndParam* param,
                     const std::string& extra_param,
                     HostCallback callback,
                     void* user_data) {
  showUserPanel(param, extra_param, callback, user_data);
}

void UserPanel::showUserPanel(const WndParam* param,
                              const std::string& extra_param,
                              HostCallback callback,
                              void* user_data) {
  TRELLIS_ASSERT_MAIN_THREAD();
  callback_ = callback;
  userdata_ = user_data;
  reInitWindow();
  setWindowFrame(param);
  keepOnScreen();
  UserPanelView* content = view();
  content->setCallback(callback_);
  content->setUserdata(userdata_);
  bubble()->setUserData(extra_param);
  ui::orderFront(bubble(), true);
}

void UserPanel::reInitWindow() {
  if (window()) {
    menu_list_.notifyAllExited();
    window()->close();
    // A reused window keeps the signal connection made when it was built; connecting again here
    // would send each command to the host twice.
    if (built_with_ == PanelBuildInputs::current()) {
      bubble()->startOver();
      return;
    }
    menu_list_.clear();
    setWindow(nullptr);
  }
  built_with_ = PanelBuildInputs::current();
  setWindow(BaseWindow::create<UserPanelBubble>(QRectF(0, 0, kWidth, kHeight), menu_list_));
  connect(view(), &UserPanelView::commandChosen, this, &UserPanel::DoCallback);
  setWindowAttr();
}

void UserPanel::keepOnScreen() {
  const QRectF screen = screenFrameContaining(point(), ui::screenFrames(), ui::mainScreenFrame());
  const QRectF frame = ui::windowFrame(window());
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; a panel wider than the screen lands at its left edge. On a screen from 0 to 1440, a
  // 360-wide frame at 1200 moves to 1080.
  const double x = std::clamp(frame.x(), screen.x(),
                              std::max(screen.x(), screen.x() + screen.width() - frame.width()));
  const double y = std::clamp(frame.y(), screen.y(),
                              std::max(screen.y(), screen.y() + screen.height() - frame.height()));
  ui::setWindowFrameOrigin(window(), QPointF(x, y));
}

void UserPanel::updatePageScaleValue(int32_t percent) {
  TRELLIS_ASSERT_MAIN_THREAD();
  // A closed panel's window still exists for reuse, so a null check alone would not tell whether
  // it is open.
  if (!bubble() || !bubble()->isVisible()) {
    platform::logf("%s %d:scale_value = %d", __func__, __LINE__, percent);
    return;
  }
  bubble()->updatePageScaleValue(percent);
}

void UserPanel::DoCallback(int32_t command) {
  if (UserPanelView* content = view()) {
    content->DoCallBack(command);
  }
  // The menus stay registered for the panel's next showing.
  menu_list_.notifyAllExited();
  if (window()) {
    window()->close();
  }
}

}  // namespace trellis
