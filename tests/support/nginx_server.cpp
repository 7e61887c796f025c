/*
 * Runs a real nginx on a loopback port for a test, with its configuration, logs and temporary
 * files under one prefix folder. Starting it means picking a free port, writing the configuration
 * for that port, spawning the program and polling until a connection succeeds. The port is known
 * only after that, so addresses are to be built once start() has returned true.
 */
#include "tests/support/nginx_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/base/files.h"

extern char** environ;

namespace test_support {
namespace {

int freeLoopbackPort() {
  // The port is left at 0, so bind lets the kernel choose a free one and getsockname reads it
  // back. Once the socket is closed another process may take the port, which is why start() makes
  // several attempts.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool accepts(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

NginxServer::NginxServer(const std::string& prefix,
                         const std::string& server_directives,
                         const std::string& certificate_path,
                         const std::string& key_path)
    : prefix_(prefix),
      server_directives_(server_directives),
      certificate_path_(certificate_path),
      key_path_(key_path) {
  std::filesystem::create_directories(prefix_ + "/www");
  // nginx creates the last folder of each temporary path, such as tmp/body, but not its parent.
  std::filesystem::create_directories(prefix_ + "/tmp");
}

NginxServer::~NginxServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string NginxServer::url(const std::string& path) const {
  const char* scheme = certificate_path_.empty() ? "http" : "https";
  return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
}

// Entries look like "/a.bin [bytes=0-9] 206 10", with "-" in the brackets when no range was asked
// for. nginx writes an entry when the request ends.
std::string NginxServer::accessLog() const {
  return platform::readFile(prefix_ + "/access.log").value_or("");
}

bool NginxServer::start() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = freeLoopbackPort();
    writeConfiguration();
    const std::string conf = prefix_ + "/nginx.conf";
    const char* argv[] = {kProgram, "-p", prefix_.c_str(), "-c", conf.c_str(), nullptr};
    // A failed spawn ends the attempts at once, since another port would not help.
    if (posix_spawn(&pid_, kProgram, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (accepts(port_)) {
        return true;
      }
      // This also reaps the process; clearing pid_ keeps the code below from signalling a process
      // that is gone.
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;  // exited: the port was taken
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Still running but not accepting after ten seconds: it is ended before pid_ is reused for the
    // next attempt.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  return false;
}

void NginxServer::writeConfiguration() const {
  std::ofstream conf(prefix_ + "/nginx.conf");
  const std::string& p = prefix_;
  // Without daemon mode and a master process, the spawned process is the server itself, so pid_
  // stays valid for signals and waiting.
  conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
       << "pid " << p << "/nginx.pid;\nerror_log " << p << "/error.log;\n"
       << "events { worker_connections 64; }\n"
       << "http {\n"
       << "  log_format ranges '$request_uri [$http_range] $status $body_bytes_sent';\n"
       << "  access_log " << p << "/access.log ranges;\n"
       << "  client_body_temp_path " << p << "/tmp/body;\n"
       << "  proxy_temp_path " << p << "/tmp/proxy;\n"
       << "  fastcgi_temp_path " << p << "/tmp/fastcgi;\n"
       << "  uwsgi_temp_path " << p << "/tmp/uwsgi;\n"
       << "  scgi_temp_path " << p << "/tmp/scgi;\n"
       << "  server {\n    listen 127.0.0.1:" << port_ << (certificate_path_.empty() ? "" : " ssl")
       << ";\n    root " << root() << ";\n";
  if (!certificate_path_.empty()) {
    conf << "    ssl_certificate " << certificate_path_ << ";\n    ssl_certificate_key "
         << key_path_ << ";\n";
  }
  // The caller's text lands inside the server block, so it must hold whole directives with their
  // own semicolons.
  conf << server_directives_ << "  }\n"
       << "}\n";
}

}  // namespace test_support
