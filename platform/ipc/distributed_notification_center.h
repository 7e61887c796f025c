#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>

namespace platform {

// Named notifications between the processes of the user's session: any of them may post, every
// observer of the name receives the payload (JSON or plain text). Carried as a broadcast signal
// on the D-Bus session bus, which only the user's own processes can reach. Main thread only.
class DistributedNotificationCenter : public QObject {
  Q_OBJECT

 public:
  using Observer = std::function<void(const std::string& payload)>;

  // The session's centre, connected on first use.
  static DistributedNotificationCenter& defaultCenter();

  DistributedNotificationCenter(const DistributedNotificationCenter&) = delete;
  DistributedNotificationCenter& operator=(const DistributedNotificationCenter&) = delete;

  // Delivers every later notification named `name` to `observer` on the main thread. Returns a
  // token for removeObserver, or 0 when the session bus cannot be reached (logged).
  int addObserver(const std::string& name, Observer observer);
  void removeObserver(int token);

  // Sends at once, without waiting for any observer; false when the bus cannot be reached.
  bool postNotification(const std::string& name, const std::string& payload);

 private slots:
  void deliver(const QString& name, const QString& payload);

 private:
  DistributedNotificationCenter() = default;

  struct Observation {
    std::string name;
    Observer observer;
  };

  bool connectName(const std::string& name);
  void disconnectName(const std::string& name);

  std::map<int, Observation> observations_;
  int next_token_ = 1;
};

}  // namespace platform
