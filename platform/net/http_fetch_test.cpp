/*
 * Checks fetch end to end with real libcurl transfers to servers on the loopback interface. The
 * fixture registers its routes and starts a plain HTTP server for each of its tests; the TLS tests
 * make a certificate with the openssl command and start their own servers. Routes that echo what
 * they received let a test see what went over the wire. The tests then look at the FetchResult: an
 * answer of any status has arrived, while a transport failure carries a reason and no body.
 */
#include "platform/net/http_fetch.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/base/log_capture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/service_process.h"

namespace platform::net {
namespace {

// A port that nothing listens on: bound, never listened to, closed at the end of the test.
class RefusingPort {
 public:
  // Port 0 in the zeroed address lets the kernel pick a free port, and getsockname reads back
  // which one. Keeping the socket open reserves the port, so that no other process starts
  // listening there during the test.
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  // A copy would close the same descriptor twice.
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class HttpFetchTest : public testing::Test {
 protected:
  void SetUp() override {
    auto& s = server_.server();
    s.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
      // Copies request headers into the answer, where a test can read them; one that was not sent
      // comes back empty.
      response.set_header("X-Seen-Agent", request.get_header_value("User-Agent"));
      response.set_header("X-Seen-Range", request.get_header_value("Range"));
      response.set_header("X-Seen-Cookie", request.get_header_value("Cookie"));
      response.set_content("hello", "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.body, request.get_header_value("Content-Type"));
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& response) {
      // 5 << 20 is 5,242,880 bytes, the size that the limit cases are built around.
      response.set_content(std::string(5 << 20, 'b'), "application/json");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/echo");
    });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
      // Leads back to itself, so the redirect cap has to end it.
      response.set_redirect("/loop");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such page", "text/plain");
    });
    s.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
      // Must stay well above the 0.3 s time-out of the slow case.
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      response.set_content("late", "text/plain");
    });
    server_.start();
  }

  test_support::LoopbackHttpServer server_;
};

TEST_F(HttpFetchTest, GetReturnsBodyStatusAndLowerCaseHeaders) {
  FetchRequest request;
  request.url = server_.url("/echo");
  request.headers = {{"User-Agent", "Trellis-Test/1"}, {"Range", "bytes=0-10"}};
  const FetchResult result = fetch(request);
  ASSERT_TRUE(result.arrived()) << result.transport_error;
  EXPECT_EQ(result.status, 206);  // the server honoured the range, which covers the whole body
  EXPECT_EQ(result.body, "hello");
  EXPECT_EQ(result.headers.at("content-type"), "text/plain");
  // The route sets "X-Seen-Agent"; this lookup works because collectHeader lowers the names.
  EXPECT_EQ(result.headers.at("x-seen-agent"), "Trellis-Test/1");
  EXPECT_EQ(result.headers.at("x-seen-range"), "bytes=0-10");
}

TEST_F(HttpFetchTest, PostSendsBinaryBodyWhole) {
  FetchRequest request;
  request.method = "POST";
  request.url = server_.url("/echo");
  request.headers = {{"Content-Type", "application/octet-stream"}};
  // The explicit length keeps the NULs; from the bare literal the string would be just "a", and
  // the test would prove nothing.
  request.body = std::string("a\0b\0c", 5);
  const FetchResult result = fetch(request);
  ASSERT_TRUE(result.arrived()) << result.transport_error;
  EXPECT_EQ(result.body, request.body);
}

TEST_F(HttpFetchTest, RedirectIsFollowedAndOnlyTheFinalHeadersKept) {
  FetchRequest request;
  request.url = server_.url("/moved");
  const FetchResult result = fetch(request);
  ASSERT_TRUE(result.arrived()) << result.transport_error;
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "hello");
  // The redirect's own answer carried a Location, so its absence shows that the second status line
  // cleared the map.
  EXPECT_FALSE(result.headers.contains("location"));
  EXPECT_EQ(result.effective_url, server_.url("/echo"));
}

TEST_F(HttpFetchTest, ABodyPastItsLimitFailsTheRequest) {
  // The limit is inclusive: with exactly 5 << 20 the body arrives, with one byte less it fails.
  // Zero skips the check, and 1 << 20 is passed long before the body ends.
  struct Case {
    size_t limit;
    bool arrives;
  } cases[] = {{0, true}, {5 << 20, true}, {(5 << 20) - 1, false}, {1 << 20, false}};
  for (const Case& c : cases) {
    FetchRequest request;
    request.url = server_.url("/big");
    request.max_body_bytes = c.limit;
    const FetchResult result = fetch(request);
    EXPECT_EQ(result.arrived(), c.arrives) << c.limit;
    if (!c.arrives) {
      EXPECT_EQ(result.transport_error, bodyLimitFailure(c.limit));
      EXPECT_TRUE(result.body.empty());
    }
  }
}

TEST_F(HttpFetchTest, ErrorStatusArrivesAsAnAnswer) {
  FetchRequest request;
  request.url = server_.url("/missing");
  const FetchResult result = fetch(request);
  ASSERT_TRUE(result.arrived());
  EXPECT_EQ(result.status, 404);
  EXPECT_EQ(result.body, "no such page");
}

TEST_F(HttpFetchTest, HeaderWithLineBreakIsDroppedNotInjected) {
  LogCapture log;
  FetchRequest request;
  request.url = server_.url("/echo");
  // Sent as it stands, this value would become two header lines.
  request.headers = {{"Cookie", "a=1\r\nX-Injected: yes"}};
  const FetchResult result = fetch(request);
  ASSERT_TRUE(result.arrived());
  EXPECT_EQ(result.headers.at("x-seen-cookie"), "");
  // The name is itself a single line and may be logged; the value is a secret and must not be.
  EXPECT_TRUE(log.contains("header \"Cookie\" dropped"));
  EXPECT_FALSE(log.contains("a=1"));
}

// Each case is a transport failure: no status, no body, a reason.
TEST_F(HttpFetchTest, TransportFailuresReportAReasonAndNoAnswer) {
  // Lives to the end of the test, so the port stays reserved while the loop runs.
  RefusingPort refusing;
  struct Case {
    const char* name;
    FetchRequest request;
  };
  FetchRequest refused;
  refused.url = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
  FetchRequest malformed;
  malformed.url = "not an address";
  FetchRequest other_scheme;
  // libcurl can be built to read local files, so this case rests on the protocol list that
  // CurlRequest sets.
  other_scheme.url = "file:///etc/hostname";
  FetchRequest too_slow;
  too_slow.url = server_.url("/slow");
  // Overrides the setting: 0.3 s becomes 300 ms for the whole request, while /slow answers after
  // 1500 ms.
  too_slow.timeout_seconds = 0.3;
  FetchRequest endless_redirects;
  endless_redirects.url = server_.url("/loop");
  // libcurl itself takes an answer cut inside its head for a whole answer without a body.
  test_support::ServiceProcess cutting({"--fault", "cut-headers"});
  ASSERT_TRUE(cutting.ready());
  FetchRequest cut_head;
  cut_head.url = cutting.url("/browser/version_info");
  for (const Case& c :
       {Case{"refused", refused}, Case{"malformed", malformed}, Case{"file scheme", other_scheme},
        Case{"time-out", too_slow}, Case{"redirect loop", endless_redirects},
        Case{"cut inside the head", cut_head}}) {
    const FetchResult result = fetch(c.request);
    EXPECT_FALSE(result.arrived()) << c.name;
    EXPECT_FALSE(result.transport_error.empty()) << c.name;
    // fetch reads the status only after success, so even the redirect loop, which did get answers,
    // reports 0.
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_TRUE(result.body.empty()) << c.name;
  }
}

// A certificate nobody vouches for is refused: verification is never switched off.
TEST(HttpFetchTlsTest, SelfSignedCertificateIsRefused) {
  const std::string dir = testing::TempDir();
  // The process id keeps parallel runs from overwriting each other's files.
  const std::string cert = dir + "/loopback-cert-" + std::to_string(getpid()) + ".pem";
  const std::string key = dir + "/loopback-key-" + std::to_string(getpid()) + ".pem";
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
      " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
      key + "' -out '" + cert + "' >/dev/null 2>&1";
  // The openssl command must be installed; without it the test fails here instead of passing for
  // the wrong reason.
  ASSERT_EQ(std::system(command.c_str()), 0);
  test_support::LoopbackHttpServer server(cert, key);
  server.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("secret page", "text/plain");
  });
  server.start();
  FetchRequest request;
  request.url = server.url("/");
  const FetchResult result = fetch(request);
  EXPECT_FALSE(result.arrived());
  // Looks for the cause, since a refused connection would also count as not arrived.
  EXPECT_NE(result.transport_error.find("certificate"), std::string::npos)
      << result.transport_error;
  EXPECT_TRUE(result.body.empty());
}

// The test settings trust the certificate in TRELLIS_TEST_TLS_DIR, made here for the run.
TEST(HttpFetchTlsTest, AnHttpsAnswerIsNeverRedirectedToPlainHttp) {
  const char* dir = std::getenv("TRELLIS_TEST_TLS_DIR");
  ASSERT_TRUE(dir && *dir);
  const std::string cert = std::string(dir) + "/cert.pem";
  const std::string key = std::string(dir) + "/key.pem";
  const std::string command =
      "mkdir -p '" + std::string(dir) +
      "' && openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
      " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
      key + "' -out '" + cert + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // Both servers exist before the routes, because two handlers refer to the other server; they ask
  // for its URL only when a request comes, after both have started.
  test_support::LoopbackHttpServer plain;
  test_support::LoopbackHttpServer secure(cert, key);
  plain.server().Get("/file", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("installer bytes", "application/octet-stream");
  });
  plain.server().Get("/to-secure", [&secure](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(secure.url("/file"));
  });
  secure.server().Get("/down", [&plain](const httplib::Request&, httplib::Response& response) {
    response.set_redirect(plain.url("/file"));
  });
  secure.server().Get("/file", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("secure bytes", "application/octet-stream");
  });
  plain.start();
  secure.start();

  FetchRequest request;
  request.url = secure.url("/file");
  // Without this first fetch, the refused downgrade below could be mistaken for a certificate
  // failure.
  const FetchResult direct = fetch(request);
  ASSERT_TRUE(direct.arrived()) << direct.transport_error;  // the certificate is trusted

  request.url = secure.url("/down");
  // The request began with https, so CurlRequest allows only https for redirects, and libcurl
  // stops before asking the plain server.
  const FetchResult downgraded = fetch(request);
  EXPECT_FALSE(downgraded.arrived());
  EXPECT_TRUE(downgraded.body.empty());

  // From plain http up to https is still followed.
  request.url = plain.url("/to-secure");
  const FetchResult upgraded = fetch(request);
  ASSERT_TRUE(upgraded.arrived()) << upgraded.transport_error;
  EXPECT_EQ(upgraded.body, "secure bytes");
}

// Each thread gets its own CurlRequest; what they share is libcurl's global setup and the server.
TEST_F(HttpFetchTest, ConcurrentFetchesOnSeveralThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      FetchRequest request;
      request.url = server_.url("/echo");
      if (fetch(request).body == "hello") {
        ++good;
      }
    });
  }
  for (auto& t : threads) {
    // The threads hold references to good and the fixture, so they must end before the count is
    // read and the test returns.
    t.join();
  }
  EXPECT_EQ(good.load(), 8);
}

}  // namespace
}  // namespace platform::net
