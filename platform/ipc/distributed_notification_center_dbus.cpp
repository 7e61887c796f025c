/*
 * Carries notifications as one kind of D-Bus signal whose two string arguments are the name and
 * the payload. The bus connection for a name is made for its first observer and dropped with its
 * last, so several observers of one name share one incoming signal. That signal reaches deliver,
 * which hands the payload to the matching entries of observations_. Posting does not look at
 * observations_, so a process hears its own notifications by way of the bus.
 */
#include <QDBusConnection>
#include <QDBusMessage>

#include <algorithm>
#include <vector>

#include "platform/base/log.h"
#include "platform/ipc/distributed_notification_center.h"

namespace platform {
namespace {

// The signal every notification travels as: (name, payload).
constexpr char kPath[] = "/org/trellis/DistributedNotificationCenter";
constexpr char kInterface[] = "org.trellis.DistributedNotificationCenter";
constexpr char kMember[] = "Notification";
constexpr char kSignature[] = "ss";

QDBusConnection sessionBus() {
  return QDBusConnection::sessionBus();
}

}  // namespace

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter() {
  static auto* center = new DistributedNotificationCenter;  // lives as long as the process
  return *center;
}

int DistributedNotificationCenter::addObserver(const std::string& name, Observer observer) {
  // Asked before the new entry goes in, since afterwards the name would always be found. A failed
  // connection returns before anything is stored, so the next call for this name tries to connect
  // again.
  const bool first_for_name =
      std::none_of(observations_.begin(), observations_.end(),
                   [&](const auto& entry) { return entry.second.name == name; });
  if (first_for_name && !connectName(name)) {
    return 0;
  }
  // Tokens count up from 1, which leaves 0 free to mean failure.
  const int token = next_token_++;
  observations_.emplace(token, Observation{name, std::move(observer)});
  return token;
}

void DistributedNotificationCenter::removeObserver(int token) {
  auto found = observations_.find(token);
  if (found == observations_.end()) {
    return;
  }
  // Copied because erasing the entry destroys its name, which the search below and disconnectName
  // still need.
  const std::string name = found->second.name;
  observations_.erase(found);
  const bool last_for_name =
      std::none_of(observations_.begin(), observations_.end(),
                   [&](const auto& entry) { return entry.second.name == name; });
  if (last_for_name) {
    disconnectName(name);
  }
}

bool DistributedNotificationCenter::postNotification(const std::string& name,
                                                     const std::string& payload) {
  QDBusConnection bus = sessionBus();
  if (!bus.isConnected()) {
    logf("[ipc] session bus unavailable; notification %s not posted", name.c_str());
    return false;
  }
  QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, kMember);
  signal << QString::fromStdString(name) << QString::fromStdString(payload);
  // Success means the message was handed to the connection, not that anybody received it.
  if (!bus.send(signal)) {
    logf("[ipc] notification %s could not be sent", name.c_str());
    return false;
  }
  return true;
}

bool DistributedNotificationCenter::connectName(const std::string& name) {
  QDBusConnection bus = sessionBus();
  // The bus filters by the first argument, so only the observed names are ever delivered here.
  if (!bus.isConnected() ||
      !bus.connect(QString(), kPath, kInterface, kMember, {QString::fromStdString(name)},
                   kSignature, this, SLOT(deliver(QString, QString)))) {
    logf("[ipc] session bus unavailable; cannot observe notification %s", name.c_str());
    return false;
  }
  return true;
}

void DistributedNotificationCenter::disconnectName(const std::string& name) {
  // The arguments must match those of connectName, or Qt does not find the connection to remove.
  sessionBus().disconnect(QString(), kPath, kInterface, kMember, {QString::fromStdString(name)},
                          kSignature, this, SLOT(deliver(QString, QString)));
}

void DistributedNotificationCenter::deliver(const QString& name, const QString& payload) {
  const std::string key = name.toStdString();
  const std::string text = payload.toStdString();
  // Observers may come and go while one of them runs.
  std::vector<int> tokens;
  // Collects tokens, not iterators: if observer 1 removes observer 2, the lookup below misses 2
  // and still reaches 3. One added meanwhile waits for the next notification.
  for (const auto& [token, observation] : observations_) {
    if (observation.name == key) {
      tokens.push_back(token);
    }
  }
  for (int token : tokens) {
    auto found = observations_.find(token);
    if (found != observations_.end()) {
      // A copy, so that an observer that removes itself does not destroy the function it is
      // running in.
      const Observer observer = found->second.observer;
      observer(text);
    }
  }
}

}  // namespace platform
