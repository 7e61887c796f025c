/*
 * Binds real local sockets in a temporary folder to check which destination chooseLogDestination
 * picks and what JournalSocket sends. A BoundSocket plays the listening daemon while it lives. The
 * fixture supplies both paths, so the machine's own log sockets do not affect the results.
 */
#include "platform/base/log_destination.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/base/journal_socket.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A local datagram socket bound in a folder of the test, standing where a system log would be.
class BoundSocket {
 public:
  explicit BoundSocket(const fs::path& path) : path_(path) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and its last byte is never written, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  // Closing does not remove the socket file, which the stopped-daemon check relies on.
  ~BoundSocket() { ::close(fd_); }
  std::string receive() {
    char buffer[4096];
    // Without MSG_DONTWAIT a missing datagram would hang the test; this way it gives an empty
    // string.
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }

 private:
  fs::path path_;
  int fd_ = -1;
};

class LogDestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    dir_ = fs::temp_directory_path() / ("log_destination_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    sockets_ = {(dir_ / "log").string(), (dir_ / "journal").string()};
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  LogSockets sockets_;
};

TEST_F(LogDestinationTest, TakesTheFirstSocketThatListens) {
  EXPECT_EQ(chooseLogDestination(nullptr, sockets_), LogDestination::kStandardError);
  {
    BoundSocket journal(sockets_.journal);
    EXPECT_EQ(chooseLogDestination(nullptr, sockets_), LogDestination::kJournal);
    BoundSocket syslog(sockets_.syslog);
    // The journal socket is still bound here, so this shows that the system log comes first.
    EXPECT_EQ(chooseLogDestination(nullptr, sockets_), LogDestination::kSyslog);
    EXPECT_EQ(chooseLogDestination("stderr", sockets_), LogDestination::kStandardError);
  }
  // A socket file nobody listens on any more (a stopped daemon) counts as no socket.
  ASSERT_TRUE(fs::exists(sockets_.syslog));
  EXPECT_EQ(chooseLogDestination(nullptr, sockets_), LogDestination::kStandardError);
}

TEST_F(LogDestinationTest, JournalEntriesCarryTheLineAndTheProgram) {
  BoundSocket journal(sockets_.journal);
  JournalSocket socket(sockets_.journal, "trellis");
  ASSERT_TRUE(socket.send("[ui] 你好 = 1"));
  // The entry arrives as one datagram of newline-ended fields, with the non-ASCII text unchanged.
  EXPECT_EQ(journal.receive(), "PRIORITY=5\nSYSLOG_IDENTIFIER=trellis\nSYSLOG_PID=" +
                                   std::to_string(::getpid()) + "\nMESSAGE=[ui] 你好 = 1\n");
  JournalSocket nowhere((dir_ / "none").string(), "trellis");
  // Nothing is bound at that path. LogWriter relies on this false to fall back to standard error.
  EXPECT_FALSE(nowhere.send("lost"));
}

}  // namespace
}  // namespace platform
