// The resumable download against nginx, a server that implements ranges as HTTP says: the
// continuation's "bytes=<resume>-<total>" (an end one past the last byte) must be read as "up to
// the end of the file".

#include <gtest/gtest.h>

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
#include <string>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "trellis/update/download_task.h"

// POSIX leaves this declaration to the program; it hands the test's environment to nginx.
extern char** environ;

namespace trellis {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
// Limit for each single wait on the main loop, not for the whole test.
constexpr int kDeadlineMs = 20000;

// Binding to port 0 makes the kernel choose a free port, which getsockname then reads back.
// Closing the socket releases the port for nginx, but doesn't reserve it.
int freeLoopbackPort() {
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

// A successful connect shows that something is listening on the port, which start uses as its sign
// that nginx is ready.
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

// nginx in the foreground on a free loopback port, serving `root()` with a temporary
// configuration; its access log records the Range header and what was sent.
class NginxServer {
 public:
  explicit NginxServer(const std::string& prefix) : prefix_(prefix) {
    // Both directories must exist before nginx starts: it makes the last level of its temporary
    // paths itself, but not their parent.
    std::filesystem::create_directories(prefix_ + "/www");
    std::filesystem::create_directories(prefix_ + "/tmp");
  }
  ~NginxServer() {
    // The guard is essential: kill with a pid of -1 would signal every process the user may
    // signal. Waiting afterwards reaps the child, so no zombie is left.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  std::string root() const { return prefix_ + "/www"; }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::string accessLog() const { return platform::readFile(prefix_ + "/access.log").value_or(""); }

  // A port found free may be taken before nginx binds it: a few attempts.
  bool start() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      port_ = freeLoopbackPort();
      // Written again for each attempt, since the port is part of the configuration.
      writeConfiguration();
      const std::string conf = prefix_ + "/nginx.conf";
      const char* argv[] = {kNginx, "-p", prefix_.c_str(), "-c", conf.c_str(), nullptr};
      // posix_spawn reports failure through its return value. Another port wouldn't help if the
      // program can't be launched, so there is no further attempt.
      if (posix_spawn(&pid_, kNginx, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        return false;
      }
      // Each attempt gets its own 10 seconds, so three that all time out take about 30.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < deadline) {
        if (accepts(port_)) {
          return true;
        }
        // With WNOHANG the call returns 0 while nginx is still running, and its pid once it has
        // exited.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
          break;  // exited: the port was taken
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
      // Keeps the destructor from signalling a process that has already been waited for.
      pid_ = -1;
    }
    return false;
  }

 private:
  void writeConfiguration() const {
    std::ofstream conf(prefix_ + "/nginx.conf");
    const std::string& p = prefix_;
    // With no daemon and no master process, the spawned pid is the server itself, so signalling
    // and waiting for it is enough to stop it. All paths lie under the prefix, which lets nginx
    // run without rights to the system's directories. The log format yields lines such as
    // "/setup.dmg [bytes=1000-5000] 206 4000", which the test searches for.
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
         << "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root " << root() << ";\n  }\n"
         << "}\n";
  }

  std::string prefix_;
  pid_t pid_ = -1;
  int port_ = 0;
};

std::string fileBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) {
    // The first term alone repeats every 256 bytes; the second shifts it every 509, so misplaced
    // pieces show up. Offsets 0 and 256 both hold 0, but offset 512 holds 1.
    bytes[i] = static_cast<char>((i * 131 + i / 509) & 0xff);
  }
  return bytes;
}

TEST(DownloadTaskNginxTest, ContinuationRangeReachesTheEndOfTheFile) {
  ASSERT_TRUE(std::filesystem::exists(kNginx)) << "nginx-light is not installed";
  // The process id keeps the directories of simultaneous runs apart.
  NginxServer nginx(testing::TempDir() + "/nginx-range-" + std::to_string(::getpid()));
  const std::string file = fileBytes(5000);
  ASSERT_TRUE(platform::writeFileAtomically(nginx.root() + "/setup.dmg", file));
  ASSERT_TRUE(nginx.start());

  struct Case {
    size_t resume_bytes;
    const char* logged;
  };
  // A middle start leaves 5000 - 1000 = 4000 bytes. A start at 0 sends the whole file, still as
  // 206 because a range was asked for. A start at 4999 leaves just the last byte.
  for (const Case& c : {Case{1000, "/setup.dmg [bytes=1000-5000] 206 4000"},
                        Case{0, "/setup.dmg [bytes=0-5000] 206 5000"},
                        Case{4999, "/setup.dmg [bytes=4999-5000] 206 1"}}) {
    SCOPED_TRACE(c.logged);
    auto task = DownloadTask::initWithURL(nginx.url("/setup.dmg"), file.substr(0, c.resume_bytes),
                                          static_cast<int64_t>(file.size()));
    int64_t announced = 0;
    double last_progress = 0;
    bool completed = false;
    // The callbacks refer to this iteration's locals, so the task must not outlive them; they are
    // set before start so that no report is missed.
    task->setGetFileSizeBlock([&](int64_t size) { announced = size; });
    task->setProgressBlock([&](double received) { last_progress = received; });
    task->setDownloadTaskResposeBlock([&](DownloadTask&) { completed = true; });
    task->start();
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return completed; }, kDeadlineMs));
    // The server announces only the part it sends, 4000 for the first case, while fileSize keeps
    // the total of 5000 given at creation.
    EXPECT_EQ(announced, static_cast<int64_t>(file.size() - c.resume_bytes));
    // Progress counts the resumed bytes too, so it ends at the full size in every case.
    EXPECT_EQ(last_progress, static_cast<double>(file.size()));
    EXPECT_EQ(task->fileSize(), static_cast<int64_t>(file.size()));
    EXPECT_TRUE(task->data() == file);
    // nginx logs a request after answering it, so the client can finish before the line is in the
    // file; hence the polling.
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] { return nginx.accessLog().find(c.logged) != std::string::npos; }, kDeadlineMs))
        << nginx.accessLog();
  }
}

}  // namespace
}  // namespace trellis
