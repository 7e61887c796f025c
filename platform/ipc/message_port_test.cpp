#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/local_message_port.h"
#include "platform/ipc/message_port_path.h"
#include "platform/ipc/message_port_socket.h"
#include "platform/ipc/remote_message_port.h"
#include "platform/ipc/test_support/scoped_runtime_folder.h"
#include "tests/support/test_child.h"

namespace platform {
namespace {

struct Received {
  int32_t id;
  std::string data;
  bool operator==(const Received&) const = default;
};

// Each test gets its own runtime folder, so that ports of other tests (and other users of the
// machine) never meet it.
class MessagePortTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runtime_folder_.created()); }

  std::unique_ptr<LocalMessagePort> listen(const std::string& name,
                                           std::optional<std::string> reply = std::nullopt) {
    return LocalMessagePort::create(name, [this, reply](int32_t id, const std::string& data) {
      received_.push_back({id, data});
      return reply;
    });
  }

  bool waitForMessages(size_t count) {
    return runMainLoopUntil([&] { return received_.size() >= count; }, 5000);
  }

  // A plain client socket connected to the port's file, for records no RemoteMessagePort sends.
  int rawClient(const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const sockaddr_un address = messagePortAddress(*messagePortPath(name));
    EXPECT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    return fd;
  }

  // The user "nobody" where this test may become it (it runs as root); null otherwise. Opens
  // the runtime folder to others, so that only the port's own checks stand in the way.
  const passwd* otherUser() {
    const passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
    if (nobody) {
      chmod(runtime_.c_str(), 0711);
    }
    return nobody;
  }

  // Runs `body` in a child process as `user`; the child's exit status is body's result.
  static pid_t forkAs(const passwd* user, const std::function<int()>& body) {
    const pid_t test = getpid();
    const pid_t child = fork();
    if (child == 0) {
      _exit(setgid(user->pw_gid) == 0 && setuid(user->pw_uid) == 0 && test_support::tieToTest(test)
                ? body()
                : 2);
    }
    return child;
  }

  static constexpr const char* kNeedsRoot =
      "needs root to run a process as another user (nobody); run as root to check it";

  testing::ScopedRuntimeFolder runtime_folder_;
  testing::ScopedEnvironment& environment_ = runtime_folder_.environment();
  const std::string runtime_ = runtime_folder_.path();
  std::vector<Received> received_;
};

TEST_F(MessagePortTest, RequestsArriveOnTheMainLoopWithTheirIdAndData) {
  auto local = listen("Test.Port.Chanel");
  ASSERT_NE(local, nullptr);
  auto remote = RemoteMessagePort::create("Test.Port.Chanel");
  ASSERT_NE(remote, nullptr);

  const std::string json = "{\n    \"function\": \"活动\"\n}";
  EXPECT_EQ(remote->sendRequest(0x1111, json, 5, 5), MessagePortResult::kSuccess);
  EXPECT_EQ(remote->sendRequest(0x6111, "", 5, 5), MessagePortResult::kSuccess);
  // Delivered by the main loop, not inside the send.
  EXPECT_TRUE(received_.empty());
  ASSERT_TRUE(waitForMessages(2));
  EXPECT_EQ(received_, (std::vector<Received>{{0x1111, json}, {0x6111, ""}}));
}

TEST_F(MessagePortTest, PortsLiveInAFolderOnlyTheUserCanOpen) {
  auto local = listen("Private.Chanel");
  ASSERT_NE(local, nullptr);
  struct stat folder {};
  ASSERT_EQ(stat((runtime_ + "/trellis-ports").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  EXPECT_EQ(access((runtime_ + "/trellis-ports/Private.Chanel").c_str(), F_OK), 0);

  // A folder that others were let into is closed again before it is used.
  ASSERT_EQ(chmod((runtime_ + "/trellis-ports").c_str(), 0755), 0);
  ASSERT_TRUE(messagePortPath("Other.Chanel"));
  ASSERT_EQ(stat((runtime_ + "/trellis-ports").c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);

  // The socket file goes with the port.
  local.reset();
  EXPECT_NE(access((runtime_ + "/trellis-ports/Private.Chanel").c_str(), F_OK), 0);
}

TEST_F(MessagePortTest, WithoutARuntimeFolderPortsLiveInAPerUserTemporaryFolder) {
  environment_.unset("XDG_RUNTIME_DIR");
  environment_.set("TMPDIR", runtime_);
  const std::optional<std::string> path = messagePortPath("Fallback.Chanel");
  ASSERT_TRUE(path);
  const std::string folder = runtime_ + "/trellis-ports-" + std::to_string(geteuid());
  EXPECT_EQ(*path, folder + "/Fallback.Chanel");
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(MessagePortTest, AFolderThatIsNotARealFolderOfTheUserIsNeverUsed) {
  // Planted in a shared temporary folder: a link to somewhere else.
  environment_.unset("XDG_RUNTIME_DIR");
  environment_.set("TMPDIR", runtime_);
  const std::string folder = runtime_ + "/trellis-ports-" + std::to_string(geteuid());
  ASSERT_EQ(mkdir((runtime_ + "/elsewhere").c_str(), 0700), 0);
  ASSERT_EQ(symlink((runtime_ + "/elsewhere").c_str(), folder.c_str()), 0);
  LogCapture log;
  EXPECT_FALSE(messagePortPath("Planted.Chanel"));
  EXPECT_EQ(LocalMessagePort::create("Planted.Chanel", {}), nullptr);
  EXPECT_TRUE(log.contains("is not a folder of this user"));
}

TEST_F(MessagePortTest, NamesThatAreNotPlainFileNamesAreRefused) {
  for (const std::string& name :
       std::vector<std::string>{"", ".", "..", "../escape", "a/b", std::string(200, 'n')}) {
    EXPECT_FALSE(messagePortPath(name)) << name;
    EXPECT_EQ(LocalMessagePort::create(name, {}), nullptr) << name;
    EXPECT_EQ(RemoteMessagePort::create(name), nullptr) << name;
  }
}

TEST_F(MessagePortTest, NobodyListeningMeansNoRemotePort) {
  EXPECT_EQ(RemoteMessagePort::create("Nobody.Chanel"), nullptr);
}

TEST_F(MessagePortTest, ARemotePortOfAListenerThatWentAwayIsInvalidUntilCreatedAgain) {
  auto local = listen("Restart.Chanel");
  auto remote = RemoteMessagePort::create("Restart.Chanel");
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(remote->isValid());
  local.reset();
  EXPECT_FALSE(remote->isValid());
  EXPECT_EQ(remote->sendRequest(1, "lost", 5, 5), MessagePortResult::kIsInvalid);

  // The listener comes back under the same name: the old port still names the old one.
  local = listen("Restart.Chanel");
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(remote->sendRequest(1, "still lost", 5, 5), MessagePortResult::kIsInvalid);
  remote = RemoteMessagePort::create("Restart.Chanel");
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->sendRequest(2, "found", 5, 5), MessagePortResult::kSuccess);
  ASSERT_TRUE(waitForMessages(1));
  EXPECT_EQ(received_, (std::vector<Received>{{2, "found"}}));
}

TEST_F(MessagePortTest, AStaleSocketFileIsTakenOverAndALivePortIsNot) {
  // What a crashed owner leaves: a bound socket file that nobody listens on.
  const std::string path = *messagePortPath("Stale.Chanel");
  const int crashed = socket(AF_UNIX, SOCK_SEQPACKET, 0);
  const sockaddr_un address = messagePortAddress(path);
  ASSERT_EQ(bind(crashed, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
  close(crashed);
  ASSERT_EQ(access(path.c_str(), F_OK), 0);

  LogCapture log;
  auto local = listen("Stale.Chanel");
  ASSERT_NE(local, nullptr);
  EXPECT_TRUE(log.contains("taking over the stale port"));
  EXPECT_EQ(listen("Stale.Chanel"), nullptr);
  EXPECT_TRUE(log.contains("is in use by a running process"));

  // The refused second owner left the live port working.
  auto remote = RemoteMessagePort::create("Stale.Chanel");
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(remote->sendRequest(7, "alive", 5, 5), MessagePortResult::kSuccess);
  ASSERT_TRUE(waitForMessages(1));
}

TEST_F(MessagePortTest, OversizedAndMalformedMessagesAreRefusedAndTheConnectionGoesOn) {
  auto local = listen("Limits.Chanel");
  auto remote = RemoteMessagePort::create("Limits.Chanel");
  ASSERT_NE(remote, nullptr);
  LogCapture log;

  // Refused by the sender, whole.
  const std::string too_long(kMaxMessagePortDataSize + 1, 'x');
  EXPECT_EQ(remote->sendRequest(1, too_long, 5, 5), MessagePortResult::kTransportError);
  EXPECT_EQ(remote->sendRequest(1, std::string(kMaxMessagePortDataSize, 'y'), 5, 5),
            MessagePortResult::kSuccess);

  // Refused by the listener: a 64 KiB record and one without the header, from a sender that
  // does not keep the rules.
  const int raw = rawClient("Limits.Chanel");
  const std::string huge =
      encodeMessagePortPacket({.message_id = 1, .data = std::string(65536, 'z')});
  ASSERT_EQ(send(raw, huge.data(), huge.size(), 0), static_cast<ssize_t>(huge.size()));
  ASSERT_EQ(send(raw, "junk", 4, 0), 4);
  const std::string after = encodeMessagePortPacket({.message_id = 3, .data = "after"});
  ASSERT_EQ(send(raw, after.data(), after.size(), 0), static_cast<ssize_t>(after.size()));

  ASSERT_TRUE(waitForMessages(2));
  runMainLoopUntil([] { return false; }, 100);
  close(raw);
  ASSERT_EQ(received_.size(), 2u);
  EXPECT_EQ(received_[0].data.size(), kMaxMessagePortDataSize);
  EXPECT_EQ(received_[1], (Received{3, "after"}));
  EXPECT_TRUE(log.contains("a message of 32769 bytes for Limits.Chanel is refused"));
  EXPECT_TRUE(log.contains("refused a message of 65548 bytes"));
  EXPECT_TRUE(log.contains("refused a malformed message of 4 bytes"));
}

TEST_F(MessagePortTest, AListenerThatDoesNotReadMakesSendsTimeOutAndLaterSendsWork) {
  auto local = listen("Slow.Chanel");
  auto remote = RemoteMessagePort::create("Slow.Chanel");
  ASSERT_NE(remote, nullptr);
  // The main loop does not run: nothing is taken off the listener's queue.
  const std::string data(4096, 'q');
  MessagePortResult result = MessagePortResult::kSuccess;
  int sent = 0;
  while (result == MessagePortResult::kSuccess && sent < 10000) {
    result = remote->sendRequest(5, data, 0.2, 0.2);
    sent += result == MessagePortResult::kSuccess;
  }
  EXPECT_EQ(result, MessagePortResult::kSendTimeout);
  ASSERT_TRUE(waitForMessages(static_cast<size_t>(sent)));
  EXPECT_EQ(remote->sendRequest(6, "next", 0.2, 0.2), MessagePortResult::kSuccess);
  ASSERT_TRUE(waitForMessages(static_cast<size_t>(sent) + 1));
  EXPECT_EQ(received_.back(), (Received{6, "next"}));
}

TEST_F(MessagePortTest, RepliesComeBackAndAMissingReplyTimesOut) {
  auto answering = listen("Answer.Chanel", std::string("pong"));
  auto silent = listen("Silent.Chanel");
  // The sender waits on a thread of its own while the main loop serves the callouts.
  auto ask = [](const char* name, std::string* reply) {
    return std::async(std::launch::async, [name, reply] {
      auto remote = RemoteMessagePort::create(name);
      return remote ? remote->sendRequest(9, "ping", 1, 0.3, reply) : MessagePortResult::kIsInvalid;
    });
  };
  std::string answer;
  std::string none = "unchanged";
  auto answered = ask("Answer.Chanel", &answer);
  auto unanswered = ask("Silent.Chanel", &none);
  ASSERT_TRUE(runMainLoopUntil(
      [&] {
        return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
               unanswered.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
      },
      5000));
  EXPECT_EQ(answered.get(), MessagePortResult::kSuccess);
  EXPECT_EQ(answer, "pong");
  EXPECT_EQ(unanswered.get(), MessagePortResult::kReceiveTimeout);
  EXPECT_EQ(none, "unchanged");
}

TEST_F(MessagePortTest, ProcessesOfAnotherUserAreRefused) {
  const passwd* nobody = otherUser();
  if (!nobody) {
    GTEST_SKIP() << kNeedsRoot;
  }
  auto local = listen("Guarded.Chanel");
  ASSERT_NE(local, nullptr);
  // Let the other user reach the socket at all, so that the peer check is what stops it.
  ASSERT_EQ(chmod((runtime_ + "/trellis-ports").c_str(), 0711), 0);
  const std::string path = runtime_ + "/trellis-ports/Guarded.Chanel";
  ASSERT_EQ(chmod(path.c_str(), 0777), 0);
  LogCapture log;

  const pid_t child = forkAs(nobody, [&] {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    const sockaddr_un address = messagePortAddress(path);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
      return 3;
    }
    const std::string record = encodeMessagePortPacket({.message_id = 1, .data = "intruder"});
    send(fd, record.data(), record.size(), MSG_NOSIGNAL);
    char byte;
    // Waits until the listener has closed the connection (reset, as the record went unread).
    const ssize_t got = recv(fd, &byte, 1, 0);
    return got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 4;
  });
  ASSERT_GT(child, 0);
  int status = -1;
  ASSERT_TRUE(runMainLoopUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 5000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(received_.empty());
  EXPECT_TRUE(log.contains("Guarded.Chanel refused a connection from user " +
                           std::to_string(nobody->pw_uid)));
}

TEST_F(MessagePortTest, APortServedByAnotherUserIsNotUsed) {
  const passwd* nobody = otherUser();
  if (!nobody) {
    GTEST_SKIP() << kNeedsRoot;
  }
  // Another user got a socket into the folder (it was left open to others for a moment).
  const std::string folder = runtime_ + "/trellis-ports";
  ASSERT_TRUE(messagePortPath("Planted.Chanel"));
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = forkAs(nobody, [&] {
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET, 0);
    const sockaddr_un address = messagePortAddress(folder + "/Planted.Chanel");
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 4) != 0) {
      return 3;
    }
    (void)!write(ready[1], "r", 1);
    pause();
    return 0;
  });
  ASSERT_GT(child, 0);
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);

  LogCapture log;
  EXPECT_EQ(RemoteMessagePort::create("Planted.Chanel"), nullptr);
  EXPECT_TRUE(log.contains("Planted.Chanel is served by user " + std::to_string(nobody->pw_uid) +
                           ", not this user; not used"));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace platform
