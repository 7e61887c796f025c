/*
 * Hosts a NotificationView in a panel that shows itself without taking the focus. make creates the
 * panel first and then sets its level and workspaces on the finished window, while showMsg passes
 * each record to the view before it raises the panel.
 */
#include "trellis/chat/notification_wnd.h"

#include "platform/base/log.h"
#include "platform/ui/all_workspaces.h"
#include "platform/ui/window_level.h"
#include "trellis/chat/notification_view.h"

namespace trellis {

std::unique_ptr<NotificationWnd> NotificationWnd::make(const QRectF& content_rect) {
  auto wnd = BasePanel::create<NotificationWnd>(content_rect);
  ui::setWindowLevel(wnd.get(), ui::kNotificationWindowLevel);
  ui::joinAllWorkspaces(wnd.get());
  return wnd;
}

NotificationWnd::NotificationWnd(const QRectF& content_rect) : BasePanel(content_rect) {
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void NotificationWnd::initParam() {
  BasePanel::initParam();
  setRadius(kCornerRadius);
}

void NotificationWnd::initView(const QRectF& content_rect) {
  platform::logf("[initView] xxxxxxxxxxxxxxxx!");
  // The view starts at (0, 0) because only the panel's size matters inside it, not its place on
  // the screen.
  setContentView(BaseView::create<NotificationView>(QRectF(QPointF(), content_rect.size())));
}

NotificationView* NotificationWnd::view() const {
  // The cast relies on initView having set a NotificationView as the content.
  return static_cast<NotificationView*>(contentView());
}

void NotificationWnd::showMsg(const NotifyInfo& info, NotificationObserver* observer) {
  platform::logf("[NotificationWnd]showMsg msg subject = %s, content = %s",
                 info.str_subject_().c_str(), info.str_content_().c_str());
  // The view goes first: it sets the opacity to 0 and corrects the position before the window
  // comes to the front.
  view()->showMsg(info, observer);
  ui::orderFront(this, false);
}

}  // namespace trellis
