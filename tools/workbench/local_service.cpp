/*
 * Runs the service as a child process and relays its output lines as events. A start first stops
 * the previous process, then reads output until a line of JSON reports that the service is ready
 * and on which ports. Those ports are kept for later starts and go into the addresses and the
 * settings file, so these are meaningful only after a successful start.
 */
#include "tools/workbench/local_service.h"

#include <QElapsedTimer>
#include <QFile>

#include <nlohmann/json.hpp>

namespace workbench {

LocalService::LocalService(QString program) : program_(std::move(program)) {}

LocalService::~LocalService() {
  stop();
}

void LocalService::stop() {
  if (!process_) {
    return;
  }
  // Cuts the link to readEvents, so output that arrives during the waits below emits no more
  // events.
  process_->disconnect(this);
  process_->closeWriteChannel();  // --exit-with-stdin: it ends on its own
  if (!process_->waitForFinished(3000)) {
    process_->kill();
    process_->waitForFinished(1000);
  }
  delete process_;
  process_ = nullptr;
}

bool LocalService::start(const QStringList& switches) {
  stop();
  QStringList args{"--exit-with-stdin", "--tls-dir", dir_.path(), "--installer-size", "20971520"};
  // The first start leaves the choice of ports to the service. If it reports 8080 and 8443, the
  // next start passes "--port 8080 --tls-port 8443", and addresses already handed out stay valid.
  if (http_port_ > 0) {
    args << "--port" << QString::number(http_port_) << "--tls-port" << QString::number(https_port_);
  }
  args << switches;
  process_ = new QProcess;
  process_->setProcessChannelMode(QProcess::MergedChannels);
  process_->start(program_, args);
  QElapsedTimer waited;
  waited.start();
  // Waits in steps of 200 ms for up to 10 seconds, or until the process ends. After a failure
  // process_ stays set, and the next stop cleans it up.
  while (waited.elapsed() < 10000 && process_->state() != QProcess::NotRunning) {
    if (!process_->canReadLine() && !process_->waitForReadyRead(200)) {
      continue;
    }
    while (process_->canReadLine()) {
      const QByteArray line = process_->readLine().trimmed();
      emit event(QString::fromUtf8(line));
      // With exceptions off, a line that is not JSON gives a value that is no object and is passed
      // over; error output is merged in, so such lines can occur.
      const auto ready = nlohmann::json::parse(line.toStdString(), nullptr, false);
      if (ready.is_object() && ready.value("service", "") == "ready") {
        http_port_ = ready.value("http_port", 0);
        https_port_ = ready.value("https_port", 0);
        // Connected only now, because readEvents would otherwise take the ready line during
        // waitForReadyRead, before the loop above saw it.
        connect(process_, &QProcess::readyRead, this, &LocalService::readEvents);
        return true;
      }
    }
  }
  return false;
}

void LocalService::readEvents() {
  while (process_->canReadLine()) {
    emit event(QString::fromUtf8(process_->readLine().trimmed()));
  }
}

QString LocalService::url() const {
  return QStringLiteral("http://127.0.0.1:%1").arg(http_port_);
}

QString LocalService::httpsUrl() const {
  return QStringLiteral("https://127.0.0.1:%1").arg(https_port_);
}

// Writes the file anew on each call, with the current HTTP port in both host entries.
QString LocalService::settingsFile() const {
  const QString path = dir_.filePath("settings.json");
  const nlohmann::json settings{{"kTlsCaFile", dir_.filePath("cert.pem").toStdString()},
                                {"kUserApiHost", url().toStdString()},
                                {"kTeamSiteHost", url().toStdString()}};
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file.write(QByteArray::fromStdString(settings.dump() + "\n"));
  }
  return path;
}

}  // namespace workbench
