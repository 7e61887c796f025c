#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QDBusServiceWatcher;

namespace platform {

// Well-known names on the user's session bus: a process claims one when it is ready to be
// talked to, so others can tell that it runs, and see it come and go, without reading /proc.
// Only the user's own processes reach the bus. Main thread only.
class SessionBusNames {
 public:
  // Takes `name` for this process; false (logged) when the bus is unreachable or another
  // process owns it.
  static bool claim(const std::string& name);
  // Gives a claimed name up again.
  static void release(const std::string& name);
  static bool hasOwner(const std::string& name);
  // Every owned well-known name that begins with `prefix`.
  static std::vector<std::string> namesWithPrefix(const std::string& prefix);
};

// Tells when a well-known name gets an owner (a process claimed it) and when it loses it.
class SessionBusNameWatcher : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void()>;

  SessionBusNameWatcher(const std::string& name, Handler on_appeared, Handler on_vanished);
  ~SessionBusNameWatcher() override;
  SessionBusNameWatcher(const SessionBusNameWatcher&) = delete;
  SessionBusNameWatcher& operator=(const SessionBusNameWatcher&) = delete;

 private:
  QDBusServiceWatcher* watcher_;
  Handler on_appeared_;
  Handler on_vanished_;
};

}  // namespace platform
