#include "tests/support/loopback_http_server.h"

#include <chrono>
#include <stdexcept>

namespace test_support {

LoopbackHttpServer::LoopbackHttpServer()
    : server_(std::make_unique<httplib::Server>()), scheme_("http") {}

LoopbackHttpServer::LoopbackHttpServer(const std::string& certificate_path,
                                       const std::string& key_path)
    : server_(std::make_unique<httplib::SSLServer>(certificate_path.c_str(), key_path.c_str())),
      scheme_("https") {}

LoopbackHttpServer::~LoopbackHttpServer() {
  server_->stop();
  if (thread_.joinable()) {
    thread_.join();
  }
}

void LoopbackHttpServer::start() {
  // One request per connection: a client's idle kept-alive connection would otherwise hold the
  // server's stop for its keep-alive time-out.
  server_->set_keep_alive_max_count(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) {
    throw std::runtime_error("cannot bind a loopback port");
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server whose loop runs: wait for it so that destruction never hangs.
  while (!server_->is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

}  // namespace test_support
