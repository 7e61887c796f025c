#pragma once

#include <memory>

#include "gesture_agent/actions/script_runner.h"
#include "gesture_agent/rules/action_services.h"

namespace platform {
class KeyEventPoster;
class UserNotificationCenter;
}  // namespace platform

namespace gesture {

// ActionServices of the desktop: keys through the platform's key poster, scripts through the
// script runner, notices through the desktop's notification centre, programs started detached,
// addresses opened through the workspace's application launcher.
class SystemActionServices : public ActionServices {
 public:
  SystemActionServices(std::unique_ptr<platform::KeyEventPoster> key_poster,
                       platform::UserNotificationCenter& notification_center);
  ~SystemActionServices() override;
  SystemActionServices(const SystemActionServices&) = delete;
  SystemActionServices& operator=(const SystemActionServices&) = delete;

  // ActionServices:
  void postShortcut(uint32_t keysym, uint32_t modifier_mask) override;
  ScriptResult runScript(const std::string& source) override;
  void deliverNotification(const std::string& title, const std::string& text) override;
  bool startDetached(const std::string& program,
                     const std::vector<std::string>& arguments) override;
  bool openWithApplication(const std::string& application, const std::string& address) override;

 private:
  std::unique_ptr<platform::KeyEventPoster> key_poster_;
  platform::UserNotificationCenter& notification_center_;
  ScriptRunner script_runner_;
};

}  // namespace gesture
