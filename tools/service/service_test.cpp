// The local service as the tests and the demo rely on it: byte ranges as HTTP defines them,
// faults exactly where asked, and the version answer built from the options.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/service_process.h"
#include "tools/service/generated_file.h"

namespace {

using test_support::ServiceProcess;

// Expected bytes come from the same generator the service uses, so the tests check offsets and
// lengths, not the pattern itself.
std::string generated(uint64_t offset, size_t length) {
  std::string bytes(length, '\0');
  GeneratedFile::copy(offset, bytes.data(), length);
  return bytes;
}

// Everything the service sends on one plain connection for a GET of `path`, until it closes the
// connection (or 10 s pass, or `limit` bytes came), and how long that took.
struct RawAnswer {
  std::string bytes;
  std::chrono::milliseconds took;
};

RawAnswer rawGet(int port, const std::string& path, size_t limit = SIZE_MAX) {
  const auto started = std::chrono::steady_clock::now();
  RawAnswer answer;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[65536];
    while (answer.bytes.size() < limit &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(10)) {
      pollfd readable{fd, POLLIN, 0};
      if (::poll(&readable, 1, 100) <= 0) {
        continue;
      }
      const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
      if (n <= 0) {
        break;
      }
      answer.bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  answer.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  return answer;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class ServiceTest : public testing::Test {
 protected:
  // May be called again within a test: the new process object is constructed before the assignment
  // destroys the previous one.
  void start(const std::vector<std::string>& options) {
    service_ = std::make_unique<ServiceProcess>(options);
    ASSERT_TRUE(service_->ready());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", service_->httpPort());
    client_->set_read_timeout(10);
  }

  // An empty range sends no Range header at all, which asks for the whole file.
  httplib::Result get(const std::string& path, const std::string& range = "") {
    httplib::Headers headers;
    if (!range.empty()) {
      headers.emplace("Range", range);
    }
    return client_->Get(path, headers);
  }

  std::unique_ptr<ServiceProcess> service_;
  // Declared after service_, so the client is destroyed before the process it talks to.
  std::unique_ptr<httplib::Client> client_;
};

TEST_F(ServiceTest, InstallerRangesFollowHttp) {
  start({"--installer-size", "1000"});
  struct Case {
    const char* range;
    int status;
    size_t first;
    size_t length;
  };
  // The last valid byte is 999. Ends of 1000 and 5000 are therefore cut back to it, giving 1000
  // and 500 bytes, while a start of 1000 lies past the file and yields 416.
  for (const Case& c : {Case{"", 200, 0, 1000}, Case{"bytes=10-19", 206, 10, 10},
                        Case{"bytes=990-", 206, 990, 10}, Case{"bytes=0-1000", 206, 0, 1000},
                        Case{"bytes=500-5000", 206, 500, 500}, Case{"bytes=1000-", 416, 0, 0}}) {
    SCOPED_TRACE(c.range);
    const auto answer = get("/download/any.dmg", c.range);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status);
    if (c.status != 416) {
      EXPECT_EQ(answer->body, generated(c.first, c.length));
    } else {
      EXPECT_EQ(answer->get_header_value("Content-Range"), "bytes */1000");
    }
  }
}

// A dropped connection ends at once; a stalled one sends nothing more until it ends.
TEST_F(ServiceTest, BrokenConnectionsEndAfterTheGivenBytes) {
  // The 300 ms stall is far shorter than the client's 10 s read timeout, so the service ends the
  // connection, not the client.
  for (const std::vector<std::string>& fault :
       {std::vector<std::string>{"--drop-after", "30000"},
        std::vector<std::string>{"--stall-after", "30000", "--stall-ms", "300"}}) {
    SCOPED_TRACE(fault.front());
    std::vector<std::string> options = {"--installer-size", "100000"};
    options.insert(options.end(), fault.begin(), fault.end());
    start(options);
    std::string received;
    // The receiver keeps what arrived before the break. The call's own result is not checked,
    // because a body shorter than its announced length counts as a failed request.
    client_->Get("/download/any.dmg", [&](const char* data, size_t length) {
      received.append(data, length);
      return true;
    });
    // Exactly 30000 bytes arrive because PacedSender trims its piece to the limit and applies the
    // fault on the following call.
    EXPECT_EQ(received, generated(0, 30000));
  }
}

// A passing fault: only the first response is cut; the retry gets the whole file.
TEST_F(ServiceTest, FaultsForLimitsTheFaultsToTheFirstResponses) {
  // The service counts responses from 0: the first sees 0 < 1 and is cut, the second sees 1 and is
  // sent whole.
  start({"--installer-size", "50000", "--drop-after", "1000", "--faults-for", "1"});
  std::string first;
  client_->Get("/download/any.dmg", [&](const char* data, size_t length) {
    first.append(data, length);
    return true;
  });
  EXPECT_EQ(first.size(), 1000u);
  const auto retry = get("/download/any.dmg");
  ASSERT_TRUE(retry);
  EXPECT_EQ(retry->status, 200);
  EXPECT_EQ(retry->body, generated(0, 50000));
  // Two empty entries are expected, as neither request carried a Range header.
  EXPECT_EQ(service_->rangesOf("/download/any.dmg", 2), (std::vector<std::string>{"", ""}));
}

// Each fault kind puts on the wire what it names, for any route, and ends the connection.
TEST_F(ServiceTest, FaultKindsSendWhatTheyName) {
  using Check = std::function<void(const std::string& bytes)>;
  const std::string head_end = "\r\n\r\n";
  struct Case {
    const char* kind;
    const char* path;
    Check check;
  };
  const std::vector<Case> cases = {
      {"garbage", "/browser/version_info",
       [](const std::string& b) {
         EXPECT_EQ(b.size(), 64u * 1024);
         EXPECT_FALSE(b.starts_with("HTTP/"));
       }},
      {"not-http", "/browser/version_info",
       [](const std::string& b) { EXPECT_TRUE(b.starts_with("SPDY/3 200 OK\r\n")) << b; }},
      {"html-body", "/avatar/x_m.png",
       [](const std::string& b) {
         EXPECT_TRUE(b.starts_with("HTTP/1.1 200 OK\r\n"));
         EXPECT_NE(b.find("Content-Type: text/html"), std::string::npos);
         EXPECT_EQ(b.find("image/png"), std::string::npos);
         EXPECT_TRUE(b.ends_with("</html>"));
       }},
      {"binary-body", "/browser/version_info",
       [&](const std::string& b) {
         EXPECT_NE(b.find("Content-Type: application/json"), std::string::npos);
         EXPECT_EQ(b.size() - b.find(head_end) - head_end.size(), 64u * 1024);
         EXPECT_EQ(b.find("version_code"), std::string::npos);
       }},
      {"huge-header", "/browser/version_info",
       [&](const std::string& b) {
         EXPECT_NE(b.find("X-Padding: " + std::string(4 << 20, 'a') + "\r\n"), std::string::npos);
         EXPECT_NE(b.find("version_code"), std::string::npos);
       }},
      {"many-headers", "/0/portal/groups",
       [&](const std::string& b) {
         EXPECT_EQ(occurrences(b, "\r\nX-Padding-"), 50000u);
         EXPECT_NE(b.find("\r\nX-Padding-49999: a\r\n\r\n{"), std::string::npos);
       }},
      {"redirect-loop", "/browser/version_info",
       [](const std::string& b) {
         EXPECT_TRUE(b.starts_with("HTTP/1.1 302 Found\r\n"));
         EXPECT_NE(b.find("Location: /browser/version_info?loop=1\r\n"), std::string::npos);
       }},
      {"redirect-loop", "/browser/version_info?loop=1",
       [](const std::string& b) {
         EXPECT_NE(b.find("Location: /browser/version_info\r\n"), std::string::npos);
       }},
      {"cut-headers", "/browser/version_info",
       [&](const std::string& b) {
         EXPECT_TRUE(b.starts_with("HTTP/1.1 200"));
         EXPECT_EQ(b.find(head_end), std::string::npos);
       }},
      {"cut-body", "/browser/version_info",
       [&](const std::string& b) {
         const size_t announced = std::stoul(b.substr(b.find("Content-Length: ") + 16));
         EXPECT_EQ(b.size() - b.find(head_end) - head_end.size(), announced / 2);
       }},
      {"stall-headers", "/browser/version_info", [](const std::string& b) { EXPECT_EQ(b, ""); }},
      {"stall-body", "/avatar/x_l.png",
       [&](const std::string& b) {
         const size_t announced = std::stoul(b.substr(b.find("Content-Length: ") + 16));
         EXPECT_EQ(b.size() - b.find(head_end) - head_end.size(), announced / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.path);
    start({"--fault", c.kind, "--stall-ms", "300"});
    const RawAnswer answer = rawGet(service_->httpPort(), c.path);
    EXPECT_LT(answer.took, std::chrono::seconds(5)) << "the connection was not ended";
    c.check(answer.bytes);
  }
}

// A body without end comes without a length for as long as the client reads it.
TEST_F(ServiceTest, AnEndlessBodyFlowsWithoutALength) {
  start({"--fault", "endless-body"});
  const RawAnswer answer = rawGet(service_->httpPort(), "/browser/version_info", 8 << 20);
  ASSERT_GE(answer.bytes.size(), 8u << 20);
  const std::string head = answer.bytes.substr(0, answer.bytes.find("\r\n\r\n"));
  EXPECT_TRUE(head.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(head.find("Content-Length"), std::string::npos);
  EXPECT_EQ(answer.bytes.find("version_code"), std::string::npos);
}

// The fault is limited to the paths and the number of answers asked for; the rest is served.
TEST_F(ServiceTest, FaultsKeepToTheirPathsAndCount) {
  start({"--fault", "garbage", "--fault-path", "/avatar/.*", "--faults-for", "1"});
  EXPECT_EQ(get("/browser/version_info")->status, 200);
  EXPECT_FALSE(get("/avatar/x_m.png"));
  EXPECT_EQ(get("/avatar/x_m.png")->status, 200);
}

// Over plain HTTP the redirect to plain HTTP is no fault: the answer comes as usual.
TEST_F(ServiceTest, RedirectToHttpLeavesThePlainListenerAlone) {
  start({"--fault", "redirect-to-http"});
  EXPECT_EQ(get("/browser/version_info")->status, 200);
}

TEST_F(ServiceTest, AnUnknownFaultIsRefused) {
  test_support::ChildProcess service(ServiceProcess::defaultProgram(),
                                     {"--fault", "nonsense", "--exit-with-stdin"});
  EXPECT_EQ(service.waitForExit(std::chrono::seconds(10)), 2);
}

TEST_F(ServiceTest, AnErrorStatusAnswersAPageInsteadOfTheFile) {
  start({"--installer-status", "503"});
  const auto answer = get("/download/any.dmg");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 503);
  EXPECT_NE(answer->body.find("Error 503"), std::string::npos);
}

TEST_F(ServiceTest, VersionAnswerNamesTheInstallerItServes) {
  start({"--installer-size", "4096", "--version-code", "127.1.2.3"});
  const auto answer = get("/browser/version_info");
  ASSERT_TRUE(answer);
  // Parsing with exceptions off turns a broken answer into a discarded value, which the next
  // assertion reports along with the body.
  const auto json = nlohmann::json::parse(answer->body, nullptr, false);
  ASSERT_TRUE(json.is_object()) << answer->body;
  EXPECT_EQ(json["state"], true);
  EXPECT_EQ(json["data"]["version_code"], "127.1.2.3");
  // The announced size falls back to the installer-size option, so it must agree with the body
  // downloaded below.
  EXPECT_EQ(json["data"]["version_size"], 4096);
  const std::string url = json["data"]["version_url"];
  const std::string prefix = service_->url("/download/");
  ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
  // Strips the scheme, host and port, since the client takes only a path. Without TLS the file
  // links use the plain listener, so that path works here.
  const auto installer = get(url.substr(service_->url("").size()));
  ASSERT_TRUE(installer);
  EXPECT_EQ(installer->body.size(), 4096u);
  EXPECT_EQ(url.substr(prefix.size()), "ZelkBrowser_127.1.2.3.dmg");
}

}  // namespace

TEST_F(ServiceTest, AvatarsArePngPicturesOfTheirSize) {
  start({});
  struct Case {
    const char* path;
    uint32_t pixels;
  };
  // The "2" prefix doubles 48 to 96, and the .jpg address gets PNG bytes as well.
  for (const Case& c : {Case{"/avatar/10086_m.png", 48}, Case{"/avatar/10086_2m.jpg", 96},
                        Case{"/avatar/li-lei_l.png", 120}, Case{"/avatar/x_s.png", 24}}) {
    SCOPED_TRACE(c.path);
    const auto answer = get(c.path);
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const std::string& body = answer->body;
    // Signature, chunk length, chunk type, width and height fill the first 24 bytes, so the reads
    // below stay in bounds.
    ASSERT_GT(body.size(), 24u);
    EXPECT_EQ(body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(body.substr(12, 4), "IHDR");
    // The width is big-endian in bytes 16 to 19; its low two bytes are enough for these sizes.
    const auto width = (static_cast<uint32_t>(static_cast<unsigned char>(body[18])) << 8) |
                       static_cast<unsigned char>(body[19]);
    EXPECT_EQ(width, c.pixels);
    // Adds signature, IHDR, IDAT framing, zlib header and checksum, 5 bytes per stored block, the
    // pixels and IEND. For 48 pixels the raw data is 48 * 145 = 6960 bytes in one block, 7028 in
    // total.
    EXPECT_EQ(body.size(), 8 + 25 + 12 + 2 + 4 +
                               5 * ((c.pixels * (c.pixels * 3 + 1) + 65534) / 65535) +
                               c.pixels * (c.pixels * 3 + 1) + 12);
  }
  // The route's name pattern allows neither dots nor slashes, so no route matches.
  EXPECT_EQ(get("/avatar/../x_m.png")->status, 404);
}
