#pragma once

#include <QByteArray>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/loopback_http_server.h"

namespace lumora::test {

// A loopback HTTP server of pictures for one test: GET and HEAD of /img/NAME answer the bytes
// given to add(); every request is recorded with its cookie. A path can be held until released,
// to see what the viewer asks for meanwhile. POST /face answers the reply set by
// setEmoticonReply and records the body.
class ImageServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string cookie;
    std::string body;
  };

  // HTTPS with the PEM certificate and key when both are given.
  ImageServer(const std::string& certificate_path = "", const std::string& key_path = "");
  ~ImageServer();
  // Forgets the recorded requests, held paths and the emoticon reply (the pictures stay).
  void clear();

  void add(const std::string& name,
           const QByteArray& bytes,
           const std::string& content_type = "image/jpeg");
  // /img/NAME answers `status` with an HTML page (0 ends that).
  void addErrorPage(const std::string& name, int status);
  // /go/NAME redirects to /img/TARGET.
  void addRedirect(const std::string& name, const std::string& target);
  void setEmoticonReply(const std::string& json);
  void hold(const std::string& path);
  void release(const std::string& path);

  void start() { server_.start(); }
  std::string url(const std::string& path) const { return server_.url(path); }
  // "//127.0.0.1:PORT/path": an address without its scheme.
  std::string schemeless(const std::string& path) const;

  std::vector<Request> requests() const;
  std::vector<std::string> imageGets() const;  // the names of GET /img/NAME, in order
  bool waitForRequests(size_t count, int timeout_ms) const;

 private:
  void record(const httplib::Request& request);
  void waitWhileHeld(const std::string& path);

  std::unique_ptr<test_support::LoopbackHttpServer> owned_server_;
  test_support::LoopbackHttpServer& server_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, std::pair<QByteArray, std::string>> images_;
  std::map<std::string, int> error_pages_;
  std::map<std::string, std::string> redirects_;
  std::vector<std::string> held_;
  std::vector<Request> requests_;
  std::string emoticon_reply_;
};

}  // namespace lumora::test
