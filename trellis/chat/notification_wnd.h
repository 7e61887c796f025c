#pragma once

#include <memory>

#include "trellis/chat/notification_observer.h"
#include "trellis/chat/notify_info.h"
#include "trellis/ui/base_panel.h"

namespace trellis {

class NotificationView;

// The floating popup of one notification slot: borderless, above ordinary windows, on every
// workspace, never taking the focus.
class NotificationWnd : public BasePanel {
  Q_OBJECT

 public:
  static constexpr double kCornerRadius = 3;

  // A popup at `content_rect` (bottom-left screen coordinates), hidden until its first record.
  static std::unique_ptr<NotificationWnd> make(const QRectF& content_rect);

  NotificationView* view() const;
  // Shows the record and brings the popup to the front of its level without the focus.
  void showMsg(const NotifyInfo& info, NotificationObserver* observer);

 protected:
  explicit NotificationWnd(const QRectF& content_rect);

  // BasePanel:
  void initParam() override;
  void initView(const QRectF& content_rect) override;
};

}  // namespace trellis
