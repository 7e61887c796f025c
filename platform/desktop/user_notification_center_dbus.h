#pragma once

#include <QString>

#include "platform/desktop/user_notification_center.h"

namespace platform {

// UserNotificationCenter over org.freedesktop.Notifications on the session bus.
class UserNotificationCenterDbus : public UserNotificationCenter {
 public:
  explicit UserNotificationCenterDbus(QString application_name);

  // UserNotificationCenter:
  void deliverNotification(const std::string& title, const std::string& informative_text) override;

 private:
  QString application_name_;
};

}  // namespace platform
