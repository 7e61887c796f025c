/*
 * Claims, releases and looks up names on the user's session bus, and reports changes of a name's
 * owner through Qt signals. The static calls go through busInterface(), so an unreachable bus
 * gives them a plain negative result: false, an empty list or no action. The watcher keeps no
 * record of the current owner; it reacts to changes alone, so a caller that needs the starting
 * state asks hasOwner() as well.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

#include "platform/base/log.h"
#include "platform/ipc/session_bus_names.h"

namespace platform {
namespace {

// The pointer belongs to Qt's connection, so callers must not delete it; null means that there is
// no bus to ask.
QDBusConnectionInterface* busInterface() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  return bus.isConnected() ? bus.interface() : nullptr;
}

}  // namespace

bool SessionBusNames::claim(const std::string& name) {
  QDBusConnectionInterface* bus = busInterface();
  if (!bus) {
    logf("[bus] cannot claim %s: no session bus", name.c_str());
    return false;
  }
  // With no queueing a refusal is final, and the name cannot fall to this process later unnoticed.
  // With no replacement another process cannot take it over while it is held.
  const auto reply =
      bus->registerService(QString::fromStdString(name), QDBusConnectionInterface::DontQueueService,
                           QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    logf("[bus] cannot claim %s: %s", name.c_str(),
         reply.isValid() ? "owned by another process"
                         : reply.error().message().toUtf8().constData());
    return false;
  }
  return true;
}

void SessionBusNames::release(const std::string& name) {
  if (QDBusConnectionInterface* bus = busInterface()) {
    bus->unregisterService(QString::fromStdString(name));
  }
}

bool SessionBusNames::hasOwner(const std::string& name) {
  QDBusConnectionInterface* bus = busInterface();
  if (!bus) {
    return false;
  }
  const auto reply = bus->isServiceRegistered(QString::fromStdString(name));
  // A failed call counts as no owner.
  return reply.isValid() && reply.value();
}

std::vector<std::string> SessionBusNames::namesWithPrefix(const std::string& prefix) {
  std::vector<std::string> names;
  QDBusConnectionInterface* bus = busInterface();
  if (!bus) {
    return names;
  }
  const auto reply = bus->registeredServiceNames();
  if (!reply.isValid()) {
    return names;
  }
  for (const QString& owned : reply.value()) {
    // An empty prefix matches any well-known name.
    std::string name = owned.toStdString();
    // Unique names (":1.42") are connections, not applications.
    if (!name.starts_with(':') && name.starts_with(prefix)) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

SessionBusNameWatcher::SessionBusNameWatcher(const std::string& name,
                                             Handler on_appeared,
                                             Handler on_vanished)
    : watcher_(new QDBusServiceWatcher(QString::fromStdString(name),
                                       QDBusConnection::sessionBus(),
                                       QDBusServiceWatcher::WatchForOwnerChange,
                                       this)),
      on_appeared_(std::move(on_appeared)),
      on_vanished_(std::move(on_vanished)) {
  connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
          [this](const QString&, const QString& old_owner, const QString& new_owner) {
            // A direct handover carries both owners, so on_vanished_ runs before on_appeared_ and
            // the caller can drop what it held for the old process first. Either handler may be
            // empty.
            if (!old_owner.isEmpty() && on_vanished_) {
              on_vanished_();
            }
            if (!new_owner.isEmpty() && on_appeared_) {
              on_appeared_();
            }
          });
}

SessionBusNameWatcher::~SessionBusNameWatcher() = default;

}  // namespace platform
