#pragma once

#include <string>

#include "trellis/chat/notification_observer.h"
#include "trellis/chat/notify_info.h"

namespace trellis {

// Where the chat events' records go to be shown: the popups of NotificationManager.
class NotificationPresenter {
 public:
  virtual ~NotificationPresenter() = default;
  virtual void showMsg(const NotifyInfo& info, NotificationObserver* observer) = 0;
  virtual void onSetReadMid(const std::string& key, const std::string& mid) = 0;
  virtual void setAudioEnabled(bool enabled) = 0;
};

}  // namespace trellis
