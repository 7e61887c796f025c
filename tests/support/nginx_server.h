#pragma once

#include <sys/types.h>

#include <string>

namespace test_support {

// nginx in the foreground on a free loopback port, serving root() with a temporary
// configuration; its access log records each request's Range header, status and bytes sent.
// Ends when this object goes.
class NginxServer {
 public:
  static constexpr const char* kProgram = "/usr/sbin/nginx";

  // `prefix` is a fresh folder for the configuration, logs and root; `server_directives` go
  // into the server block as they are (locations, redirects, headers). With a PEM certificate
  // and key, nginx speaks HTTPS.
  explicit NginxServer(const std::string& prefix,
                       const std::string& server_directives = "",
                       const std::string& certificate_path = "",
                       const std::string& key_path = "");
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  std::string root() const { return prefix_ + "/www"; }
  std::string url(const std::string& path) const;
  std::string accessLog() const;

  // A port found free may be taken before nginx binds it: a few attempts. False when nginx
  // does not start.
  bool start();

 private:
  void writeConfiguration() const;

  std::string prefix_;
  std::string server_directives_;
  std::string certificate_path_;
  std::string key_path_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace test_support
