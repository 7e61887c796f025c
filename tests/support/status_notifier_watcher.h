#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace test_support {

// What a desktop panel reads of a StatusNotifierItem.
struct StatusNotifierToolTip {
  QString title;
  QString text;
};

// The org.kde.StatusNotifierWatcher of a desktop panel, on the bus given, which is also the
// panel's host: items register with it, and it reads their properties and activates them the
// way a panel does. Main thread.
class StatusNotifierWatcher : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
  Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
  Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
  Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

 public:
  explicit StatusNotifierWatcher(QDBusConnection bus);
  ~StatusNotifierWatcher() override;

  // Whether the watcher's name could be taken on the bus.
  bool registered() const { return registered_; }

  // Registered items as "service/path".
  QStringList RegisteredStatusNotifierItems() const { return items_; }
  bool IsStatusNotifierHostRegistered() const { return true; }
  int ProtocolVersion() const { return 0; }

  // Properties of a registered item ("service/path"), read over the bus.
  std::optional<StatusNotifierToolTip> toolTip(const QString& item);
  // The largest picture of IconPixmap; null when there is none.
  QImage iconPixmap(const QString& item);
  QString status(const QString& item);
  // A left click, as a panel reports it.
  bool activate(const QString& item);

 public slots:
  void RegisterStatusNotifierItem(const QString& service_or_path);
  void RegisterStatusNotifierHost(const QString& service);

 signals:
  void StatusNotifierItemRegistered(const QString& item);
  void StatusNotifierItemUnregistered(const QString& item);
  void StatusNotifierHostRegistered();

 private slots:
  void onNameOwnerChanged(const QString& name, const QString& old_owner, const QString& new_owner);

 private:
  QDBusMessage getProperty(const QString& item, const QString& name);

  QDBusConnection bus_;
  QStringList items_;
  bool registered_ = false;
};

}  // namespace test_support
