#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QSocketNotifier;

namespace workbench {

// trellis-service on free loopback ports, started again with other fault switches on the same
// ports (the libraries read the service's address once, when they load). Started with
// posix_spawn, not QProcess: QProcess's clone sharing this process's memory ends a workbench
// built with ThreadSanitizer at its next thread.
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
  // Reads what the service has written; false at the end of its output.
  bool readOutput();
  // The next whole line read, without its end; false when none is complete yet.
  bool takeLine(QByteArray* line);
  void readEvents();

  QString program_;
  QTemporaryDir dir_;
  pid_t pid_ = -1;
  int input_fd_ = -1;   // closed to end it: it runs with --exit-with-stdin
  int output_fd_ = -1;  // its output and error output, non-blocking
  QSocketNotifier* notifier_ = nullptr;
  QByteArray pending_;
  int http_port_ = 0;
  int https_port_ = 0;
};

}  // namespace workbench
