#pragma once

#include <string>

namespace platform {

// Shows short notices to the user through the desktop's notification service. Main thread.
class UserNotificationCenter {
 public:
  virtual ~UserNotificationCenter() = default;

  // Hands a notice with a title and an informative text to the service and returns at once;
  // a service that is missing or refuses is logged.
  virtual void deliverNotification(const std::string& title,
                                   const std::string& informative_text) = 0;

  // The centre of this desktop, created on first use; notices carry the application's name.
  static UserNotificationCenter& defaultUserNotificationCenter();
};

}  // namespace platform
