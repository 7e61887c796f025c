// The account endpoints on 127.0.0.1 with behaviour chosen per request by the "case" pair of the
// Cookie header, for the end-to-end host test. Prints "port N" once listening, "held N" whenever
// a held request starts waiting; reads "release" (lets held requests answer) from standard input
// and exits when it closes.
//
//   case=ok     profile and group list
//   case=fail   the profile's connection breaks after the headers, every time
//   case=error  the profile answers 500 with an HTML page
//   case=hold   the profile waits for "release", then answers as ok
//
// The group list reports how often the profile was asked for with the same cookie.

#include <httplib.h>

#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr const char kErrorPage[] = "<html><body><h1>500 Internal Server Error</h1></body></html>";

class ScenarioService {
 public:
  void route(httplib::Server& server) {
    for (const std::string prefix : {"", "/rc"}) {
      const std::string env = prefix.empty() ? "prod" : "rc";
      server.Get(prefix + "/app/user/info",
                 [this, env](const auto& req, auto& res) { userInfo(req, res, env); });
      server.Get(prefix + "/0/portal/groups",
                 [this, env](const auto& req, auto& res) { groups(req, res, env); });
    }
  }

  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  static std::string scenario(const httplib::Request& req) {
    const std::string cookie = req.get_header_value("Cookie");
    const size_t at = cookie.find("case=");
    if (at == std::string::npos) {
      return "none";
    }
    const size_t end = cookie.find(';', at);
    return cookie.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
  }

  void userInfo(const httplib::Request& req, httplib::Response& res, const std::string& env) {
    const std::string name = scenario(req);
    {
      std::unique_lock lock(mutex_);
      ++profile_requests_[req.get_header_value("Cookie")];
      if (name == "hold" && !released_) {
        ++held_;
        std::printf("held %d\n", held_);
        std::fflush(stdout);
        changed_.wait(lock, [this] { return released_; });
        --held_;
      }
    }
    if (name == "fail") {
      res.set_content_provider(1024, "application/json", [](size_t, size_t, httplib::DataSink&) {
        return false;
      });  // breaks the connection
    } else if (name == "error") {
      res.status = 500;
      res.set_content(kErrorPage, "text/html");
    } else {
      res.set_content(R"({"state":true,"env":")" + env +
                          R"(","data":{"user_id":42,"user_name":"li","userkey":"uk-e2e-0f9d2c"}})",
                      "application/json");
    }
  }

  void groups(const httplib::Request& req, httplib::Response& res, const std::string& env) {
    int profile_requests = 0;
    {
      std::lock_guard lock(mutex_);
      profile_requests = profile_requests_[req.get_header_value("Cookie")];
    }
    res.set_content(R"({"state":true,"env":")" + env + R"(","case":")" + scenario(req) +
                        R"(","profile_requests":)" + std::to_string(profile_requests) +
                        R"(,"groups":[{"id":7,"name":"team"}]})",
                    "application/json");
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, int> profile_requests_;
  int held_ = 0;
  bool released_ = false;
};

}  // namespace

int main() {
  httplib::Server server;
  ScenarioService service;
  service.route(server);
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::fprintf(stderr, "scenario service: cannot bind\n");
    return 1;
  }
  std::thread serving([&] { server.listen_after_bind(); });
  std::printf("port %d\n", port);
  std::fflush(stdout);
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "release") {
      service.release();
    }
  }
  service.release();  // nothing may stay held when the host goes away
  server.stop();
  serving.join();
  return 0;
}
