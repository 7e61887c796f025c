/*
 * Takes a session bus name in the constructor and gives it back in the destructor, with the owned
 * flag linking the two, over Qt's shared session bus connection.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include "platform/base/log.h"
#include "platform/ipc/session_bus_name.h"

namespace platform {

SessionBusName::SessionBusName(std::string name) : name_(std::move(name)) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    logf("[ipc] no session bus: the name %s is not taken", name_.c_str());
    return;
  }
  owned_ = bus.registerService(QString::fromStdString(name_));
  if (!owned_) {
    logf("[ipc] the session bus name %s has another owner", name_.c_str());
  }
}

SessionBusName::~SessionBusName() {
  // A name that was refused belongs to someone else, so only a successful registration is undone.
  if (owned_) {
    QDBusConnection::sessionBus().unregisterService(QString::fromStdString(name_));
  }
}

bool SessionBusName::hasOwner(const std::string& name) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() && bus.interface()->isServiceRegistered(QString::fromStdString(name));
}

}  // namespace platform
