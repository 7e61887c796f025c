/*
 * Carries out the actions that gesture rules ask for by passing each to a desktop service: key
 * presses, scripts, notices and program launches. One instance, made on first use, serves the
 * whole process. The two launch methods report failure by returning false and logging a line, and
 * the other methods forward their arguments as they are.
 */
#include "gesture_agent/actions/system_action_services.h"

#include <QProcess>
#include <QStringList>

#include "platform/base/log.h"
#include "platform/desktop/user_notification_center.h"
#include "platform/desktop/workspace.h"
#include "platform/x11/key_event_poster.h"

namespace gesture {

ActionServices& ActionServices::system() {
  // Initialised once, at the first call, and never deleted, so the reference stays valid until the
  // process ends, even while other statics are being destroyed.
  static SystemActionServices* services =
      new SystemActionServices(platform::KeyEventPoster::create(),
                               platform::UserNotificationCenter::defaultUserNotificationCenter());
  return *services;
}

SystemActionServices::SystemActionServices(std::unique_ptr<platform::KeyEventPoster> key_poster,
                                           platform::UserNotificationCenter& notification_center)
    : key_poster_(std::move(key_poster)), notification_center_(notification_center) {}

SystemActionServices::~SystemActionServices() = default;

void SystemActionServices::postShortcut(uint32_t keysym, uint32_t modifier_mask) {
  key_poster_->postKey(keysym, modifier_mask);
}

ScriptResult SystemActionServices::runScript(const std::string& source) {
  return script_runner_.run(source);
}

void SystemActionServices::deliverNotification(const std::string& title, const std::string& text) {
  notification_center_.deliverNotification(title, text);
}

bool SystemActionServices::startDetached(const std::string& program,
                                         const std::vector<std::string>& arguments) {
  // Each argument stays a separate list entry and no shell is involved, so spaces, quotes or `$()`
  // in an argument reach the program literally.
  QStringList list;
  for (const std::string& argument : arguments) {
    list << QString::fromStdString(argument);
  }
  if (!QProcess::startDetached(QString::fromStdString(program), list)) {
    platform::logf("[Mouse Gesture]could not start %s", program.c_str());
    return false;
  }
  return true;
}

bool SystemActionServices::openWithApplication(const std::string& application,
                                               const std::string& address) {
  platform::Workspace& workspace = platform::Workspace::sharedWorkspace();
  // The launcher takes an identifier, not a name. An empty result means that nothing matched, and
  // the method returns before any launch is tried.
  const std::string identifier = workspace.identifierOfApplicationNamed(application);
  if (identifier.empty()) {
    platform::logf("[Mouse Gesture]no application named \"%s\" to open %s", application.c_str(),
                   address.c_str());
    return false;
  }
  return workspace.launchApplication(identifier, {address}).has_value();
}

}  // namespace gesture
