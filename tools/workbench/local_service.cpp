#include "tools/workbench/local_service.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace workbench {

LocalService::LocalService(QString program) : program_(std::move(program)) {}

LocalService::~LocalService() {
  stop();
}

void LocalService::stop() {
  delete notifier_;
  notifier_ = nullptr;
  if (input_fd_ >= 0) {
    ::close(input_fd_);
    input_fd_ = -1;
  }
  if (pid_ > 0) {
    QElapsedTimer waited;
    waited.start();
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (waited.elapsed() > 3000) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        break;
      }
      ::usleep(10000);
    }
    pid_ = -1;
  }
  if (output_fd_ >= 0) {
    ::close(output_fd_);
    output_fd_ = -1;
  }
  pending_.clear();
}

bool LocalService::start(const QStringList& switches) {
  stop();
  QStringList args{"--exit-with-stdin", "--tls-dir", dir_.path(), "--installer-size", "20971520"};
  if (http_port_ > 0) {
    args << "--port" << QString::number(http_port_) << "--tls-port" << QString::number(https_port_);
  }
  args << switches;
  int to_service[2];
  int from_service[2];
  if (::pipe2(to_service, O_CLOEXEC) != 0) {
    return false;
  }
  if (::pipe2(from_service, O_CLOEXEC) != 0) {
    ::close(to_service[0]);
    ::close(to_service[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_service[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_service[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, from_service[1], STDERR_FILENO);
  const QByteArray program = program_.toLocal8Bit();
  std::vector<QByteArray> texts{program};
  for (const QString& arg : args) {
    texts.push_back(arg.toLocal8Bit());
  }
  std::vector<char*> argv;
  for (QByteArray& text : texts) {
    argv.push_back(text.data());
  }
  argv.push_back(nullptr);
  const bool spawned =
      ::posix_spawn(&pid_, program.constData(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_service[0]);
  ::close(from_service[1]);
  input_fd_ = to_service[1];
  output_fd_ = from_service[0];
  ::fcntl(output_fd_, F_SETFL, O_NONBLOCK);
  if (!spawned) {
    pid_ = -1;
    stop();
    return false;
  }
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 10000) {
    pollfd readable{output_fd_, POLLIN, 0};
    ::poll(&readable, 1, 200);
    const bool open = readOutput();
    QByteArray line;
    while (takeLine(&line)) {
      emit event(QString::fromUtf8(line));
      const auto ready = nlohmann::json::parse(line.toStdString(), nullptr, false);
      if (ready.is_object() && ready.value("service", "") == "ready") {
        http_port_ = ready.value("http_port", 0);
        https_port_ = ready.value("https_port", 0);
        notifier_ = new QSocketNotifier(output_fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &LocalService::readEvents);
        return true;
      }
    }
    if (!open) {
      return false;  // ended before it was ready
    }
  }
  return false;
}

bool LocalService::readOutput() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(output_fd_, buffer, sizeof(buffer));
    if (n > 0) {
      pending_.append(buffer, n);
      continue;
    }
    return n < 0 && (errno == EAGAIN || errno == EINTR);
  }
}

bool LocalService::takeLine(QByteArray* line) {
  const qsizetype end = pending_.indexOf('\n');
  if (end < 0) {
    return false;
  }
  *line = pending_.left(end).trimmed();
  pending_.remove(0, end + 1);
  return true;
}

void LocalService::readEvents() {
  const bool open = readOutput();
  QByteArray line;
  while (takeLine(&line)) {
    emit event(QString::fromUtf8(line));
  }
  if (!open) {
    notifier_->setEnabled(false);  // the service has ended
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
