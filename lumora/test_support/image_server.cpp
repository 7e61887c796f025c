/*
 * Serves pictures, redirects and a settable POST reply to a test, and logs each request that
 * reaches a handler. Handlers run on the HTTP library's threads while the test changes the tables
 * from its own, so mutex_ guards all that state. The one condition variable, changed_, signals
 * both new requests and released paths, and its waiters check their own condition again.
 */
#include "lumora/test_support/image_server.h"

#include <algorithm>
#include <chrono>

namespace lumora::test {

namespace {

std::unique_ptr<test_support::LoopbackHttpServer> makeServer(const std::string& certificate_path,
                                                             const std::string& key_path) {
  if (certificate_path.empty() || key_path.empty()) {
    return std::make_unique<test_support::LoopbackHttpServer>();
  }
  return std::make_unique<test_support::LoopbackHttpServer>(certificate_path, key_path);
}

constexpr const char* kDefaultEmoticonReply = R"({"state":1})";

}  // namespace

ImageServer::ImageServer(const std::string& certificate_path, const std::string& key_path)
    : owned_server_(makeServer(certificate_path, key_path)),
      server_(*owned_server_),
      emoticon_reply_(kDefaultEmoticonReply) {
  auto& s = server_.server();
  auto serve = [this](const httplib::Request& request, httplib::Response& response) {
    // Recorded before the hold, so waitForRequests can report a request that is still being held.
    record(request);
    const std::string name = request.matches[1];
    // waitWhileHeld takes mutex_ itself, so it has to finish before the lock below. The tables are
    // read after the wait, which means a picture added during the hold is served.
    waitWhileHeld(request.path);
    std::lock_guard lock(mutex_);
    // An error page wins over a picture of the same name.
    if (auto page = error_pages_.find(name); page != error_pages_.end() && page->second > 0) {
      response.status = page->second;
      response.set_content("<html><body>Error</body></html>", "text/html");
      return;
    }
    auto found = images_.find(name);
    if (found == images_.end()) {
      response.status = 404;
      return;
    }
    const QByteArray& bytes = found->second.first;
    // The body is copied under the lock because the response is sent after this handler has
    // returned.
    response.set_content(std::string(bytes.constData(), bytes.size()), found->second.second);
  };
  s.Get(R"(/img/([^?]+))", serve);
  s.Get(R"(/go/([^?]+))", [this](const httplib::Request& request, httplib::Response& response) {
    record(request);
    std::lock_guard lock(mutex_);
    response.set_redirect("/img/" + redirects_[request.matches[1]]);
  });
  s.Post("/api/1.0/web/1.0/5/face/add_custom_face",
         [this](const httplib::Request& request, httplib::Response& response) {
           record(request);
           std::lock_guard lock(mutex_);
           response.set_content(emoticon_reply_, "application/json");
         });
}

ImageServer::~ImageServer() {
  std::lock_guard lock(mutex_);
  held_.clear();
  changed_.notify_all();
}

void ImageServer::clear() {
  std::lock_guard lock(mutex_);
  requests_.clear();
  held_.clear();
  emoticon_reply_ = kDefaultEmoticonReply;
  changed_.notify_all();
}

void ImageServer::add(const std::string& name,
                      const QByteArray& bytes,
                      const std::string& content_type) {
  std::lock_guard lock(mutex_);
  images_[name] = {bytes, content_type};
}

void ImageServer::addErrorPage(const std::string& name, int status) {
  std::lock_guard lock(mutex_);
  if (status == 0) {
    error_pages_.erase(name);
  } else {
    error_pages_[name] = status;
  }
}

void ImageServer::addRedirect(const std::string& name, const std::string& target) {
  std::lock_guard lock(mutex_);
  redirects_[name] = target;
}

void ImageServer::setEmoticonReply(const std::string& json) {
  std::lock_guard lock(mutex_);
  emoticon_reply_ = json;
}

// The path is compared whole, as "/img/NAME", and only picture requests look at the holds.
void ImageServer::hold(const std::string& path) {
  std::lock_guard lock(mutex_);
  held_.push_back(path);
}

void ImageServer::release(const std::string& path) {
  std::lock_guard lock(mutex_);
  // Removes every copy of the path, so one release undoes several holds.
  std::erase(held_, path);
  changed_.notify_all();
}

std::string ImageServer::schemeless(const std::string& path) const {
  const std::string full = url(path);
  return full.substr(full.find("//"));
}

void ImageServer::record(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  // A request without a Cookie header is recorded with an empty cookie.
  requests_.push_back(
      {request.method, request.path, request.get_header_value("Cookie"), request.body});
  changed_.notify_all();
}

void ImageServer::waitWhileHeld(const std::string& path) {
  std::unique_lock lock(mutex_);
  // After 20 seconds the request is answered even if its path is still held, so a forgotten
  // release cannot block a handler for ever.
  changed_.wait_for(lock, std::chrono::seconds(20),
                    [&] { return std::find(held_.begin(), held_.end(), path) == held_.end(); });
}

std::vector<ImageServer::Request> ImageServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<std::string> ImageServer::imageGets() const {
  std::vector<std::string> names;
  for (const Request& request : requests()) {
    if (request.method == "GET" && request.path.starts_with("/img/")) {
      // Drops the five characters of "/img/": "/img/a.jpg" becomes "a.jpg".
      names.push_back(request.path.substr(5));
    }
  }
  return names;
}

bool ImageServer::waitForRequests(size_t count, int timeout_ms) const {
  std::unique_lock lock(mutex_);
  // The count covers everything recorded since the last clear(), not just requests that arrive
  // during the wait.
  return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                           [&] { return requests_.size() >= count; });
}

}  // namespace lumora::test
