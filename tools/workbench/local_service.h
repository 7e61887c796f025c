#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace workbench {

// trellis-service on free loopback ports, started again with other fault switches on the same
// ports (the libraries read the service's address once, when they load).
class LocalService : public QObject {
  Q_OBJECT

 public:
  explicit LocalService(QString program);
  ~LocalService() override;

  // Starts (or restarts) with `switches` ("--name [value]" arguments); waits until it is ready.
  bool start(const QStringList& switches);
  QString url() const;
  // The same service over TLS (its certificate is in the settings file).
  QString httpsUrl() const;
  // A settings file for the libraries: trusts the service's certificate, names it as the
  // account host.
  QString settingsFile() const;

 signals:
  void event(const QString& line);

 private:
  void stop();
  void readEvents();

  QString program_;
  QTemporaryDir dir_;
  QProcess* process_ = nullptr;
  int http_port_ = 0;
  int https_port_ = 0;
};

}  // namespace workbench
