#pragma once

#include "trellis/chat/notify_info.h"

namespace trellis {

// Told when the user clicks a notification popup, in its left area (the icon) or its right
// area (the texts).
class NotificationObserver {
 public:
  virtual ~NotificationObserver() = default;
  virtual void onClickNotifcation(const NotifyInfo& info, bool isLeftClick) = 0;
};

}  // namespace trellis
