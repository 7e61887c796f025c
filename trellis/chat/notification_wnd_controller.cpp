/*
 * Keeps one popup window, creates it at the first record and places it by that record's type.
 * Later records go to the same window, and closing only hides it. Close requests and read notices
 * that come before the first record do nothing.
 */
#include "trellis/chat/notification_wnd_controller.h"

#include "platform/base/log.h"
#include "platform/ui/screen_geometry.h"
#include "trellis/chat/notification_view.h"
#include "trellis/chat/notification_wnd.h"

namespace trellis {

NotificationWndController::NotificationWndController() = default;
NotificationWndController::~NotificationWndController() = default;

void NotificationWndController::initWithType(int32_t kind) {
  const double w = NotificationView::kWidth;
  const double h = NotificationView::kHeight;
  const QRectF screen = ui::mainScreenFrame();
  const double x = screen.x() + screen.width() - w - NotificationView::kRightMargin;
  const double top = screen.y() + screen.height() - h - NotificationView::kTopMargin;
  double y = top;
  // The y axis points up, so subtracting moves a popup down: types 1 to 5 sit one row below the
  // top, type 6 two rows, and other types such as 7 at the top.
  if (kind >= 1 && kind <= 5) {
    y = top - (h + kScreenGap);
  } else if (kind == 6) {
    y = top - 2 * (h + kScreenGap);
  }
  pwnd_value_ = NotificationWnd::make(QRectF(x, y, w, h));
}

void NotificationWndController::showMsg(const NotifyInfo& info, NotificationObserver* observer) {
  platform::logf("[NotificationWndController]showMsg msg = %s", info.str_content_().c_str());
  // Only the first record's type picks the row; a later record of another type does not move the
  // window.
  if (!pwnd_value_) {
    initWithType(info.notify_type_());
  }
  pwnd_value_->showMsg(info, observer);
}

void NotificationWndController::close() {
  if (pwnd_value_) {
    pwnd_value_->view()->closeWnd();
  }
}

void NotificationWndController::onSetReadMid(const std::string& key, const std::string& mid) {
  if (pwnd_value_) {
    pwnd_value_->view()->onSetReadMid(key, mid);
  }
}

}  // namespace trellis
