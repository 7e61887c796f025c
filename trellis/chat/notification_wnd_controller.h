#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trellis/chat/notification_observer.h"
#include "trellis/chat/notify_info.h"

namespace trellis {

class NotificationWnd;

// One popup slot: the window of one group of notification kinds, placed once in the top-right
// corner of the main screen, the chat slot on top and the others below it.
class NotificationWndController {
 public:
  static constexpr double kScreenGap = 20;

  NotificationWndController();
  ~NotificationWndController();
  NotificationWndController(const NotificationWndController&) = delete;
  NotificationWndController& operator=(const NotificationWndController&) = delete;

  // Creates the window and places it by the slot of `kind`.
  void initWithType(int32_t kind);
  void showMsg(const NotifyInfo& info, NotificationObserver* observer);
  void close();
  void onSetReadMid(const std::string& key, const std::string& mid);

  NotificationWnd* pwnd_() const { return pwnd_value_.get(); }

 private:
  std::unique_ptr<NotificationWnd> pwnd_value_;
};

}  // namespace trellis
