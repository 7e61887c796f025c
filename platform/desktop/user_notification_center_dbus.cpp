/*
 * Sends each notice as an asynchronous Notify call on the session bus, so the caller does not wait
 * for the notification server. A missing bus is logged at once; an error reply is logged later,
 * from a watcher that needs a running Qt event loop to fire.
 */
#include "platform/desktop/user_notification_center_dbus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

#include "platform/base/log.h"

namespace platform {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr char kInterface[] = "org.freedesktop.Notifications";
// Let the server choose how long the notice stays.
constexpr int kServerDefaultTimeout = -1;

}  // namespace

UserNotificationCenter& UserNotificationCenter::defaultUserNotificationCenter() {
  // The application name is read once, on the first call, so it has to be set before then. The
  // object is kept until the process ends.
  static UserNotificationCenterDbus* center =
      new UserNotificationCenterDbus(QCoreApplication::applicationName());
  return *center;
}

UserNotificationCenterDbus::UserNotificationCenterDbus(QString application_name)
    : application_name_(std::move(application_name)) {}

void UserNotificationCenterDbus::deliverNotification(const std::string& title,
                                                     const std::string& informative_text) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    logf("[notification] no session bus; notice \"%s\" not shown", title.c_str());
    return;
  }
  QDBusMessage notify = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Notify");
  // D-Bus checks argument types and order: the 0u must be unsigned, and 0 means that no earlier
  // notice is replaced. The empty values stand for no icon, no actions and no hints.
  notify << application_name_ << 0u << QString() << QString::fromStdString(title)
         << QString::fromStdString(informative_text) << QStringList() << QVariantMap()
         << kServerDefaultTimeout;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify));
  // The title is captured by value because the reply arrives after this method has returned. The
  // watcher has no parent, so it deletes itself here, through deleteLater because it is still
  // emitting the signal.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [title](QDBusPendingCallWatcher* call) {
                     const QDBusPendingReply<uint> reply = *call;
                     if (reply.isError()) {
                       logf("[notification] notice \"%s\" not shown: %s", title.c_str(),
                            reply.error().message().toUtf8().constData());
                     }
                     call->deleteLater();
                   });
}

}  // namespace platform
