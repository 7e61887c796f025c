#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace test_support {

// A real HTTP server on 127.0.0.1 and a free port, serving on its own thread for one test.
// Routes are added to server() before start().
class LoopbackHttpServer {
 public:
  LoopbackHttpServer();
  // HTTPS with the given PEM certificate and key.
  LoopbackHttpServer(const std::string& certificate_path, const std::string& key_path);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  httplib::Server& server() { return *server_; }
  // Binds and starts serving; returns once the server loop runs.
  void start();
  int port() const { return port_; }
  std::string url(const std::string& path) const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace test_support
