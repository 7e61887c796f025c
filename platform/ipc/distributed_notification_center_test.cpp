/*
 * Exercises the notification centre over a real session bus, with the main loop run by hand until
 * a payload arrives. Observers append to vectors local to each test, and the fixture records their
 * tokens so that TearDown can unregister them.
 */
#include "platform/ipc/distributed_notification_center.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/main_thread.h"

namespace platform {
namespace {

class DistributedNotificationCenterTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The centre outlives the test, so an observer left behind would write to a vector that no
    // longer exists. A token the test has already removed is ignored by removeObserver.
    for (int token : tokens_) {
      center().removeObserver(token);
    }
  }

  DistributedNotificationCenter& center() { return DistributedNotificationCenter::defaultCenter(); }

  int observe(const std::string& name, std::vector<std::string>& into) {
    const int token = center().addObserver(
        name, [&into](const std::string& payload) { into.push_back(payload); });
    tokens_.push_back(token);
    return token;
  }

  std::vector<int> tokens_;
};

TEST_F(DistributedNotificationCenterTest, ObserversOfANameReceiveItsPayloadsOnly) {
  std::vector<std::string> config;
  std::vector<std::string> other;
  ASSERT_NE(observe("test.config", config), 0);
  ASSERT_NE(observe("test.other", other), 0);

  const std::string payload = R"({"app_name":"浏览器","gesture_enabled":false})";
  ASSERT_TRUE(center().postNotification("test.unobserved", "lost"));
  ASSERT_TRUE(center().postNotification("test.config", payload));
  ASSERT_TRUE(center().postNotification("test.other", "plain text"));
  // The notification for this observer was posted last and signals from one sender arrive in
  // order, so by now the config observer has had everything meant for it.
  ASSERT_TRUE(runMainLoopUntil([&] { return !other.empty(); }, 5000));
  ASSERT_EQ(config, std::vector<std::string>{payload});
  EXPECT_EQ(other, std::vector<std::string>{"plain text"});
}

TEST_F(DistributedNotificationCenterTest, RemovedObserverHearsNoMore) {
  std::vector<std::string> removed;
  std::vector<std::string> kept;
  const int token = observe("test.shared", removed);
  observe("test.shared", kept);
  center().removeObserver(token);

  ASSERT_TRUE(center().postNotification("test.shared", "one"));
  // The removed observer has the lower token and deliver goes in token order, so it would have
  // been called before the kept one.
  ASSERT_TRUE(runMainLoopUntil([&] { return !kept.empty(); }, 5000));
  EXPECT_TRUE(removed.empty());
}

TEST_F(DistributedNotificationCenterTest, NotificationSentByAnotherProgramArrives) {
  std::vector<std::string> received;
  ASSERT_NE(observe("test.external", received), 0);
  // The signal is received while the loop below runs, after the command has exited. Its two string
  // arguments match the signature that connectName asks for.
  const int status = std::system(
      "dbus-send --session --type=signal /org/trellis/DistributedNotificationCenter "
      "org.trellis.DistributedNotificationCenter.Notification "
      "string:test.external 'string:{\"bundle_name\":\"org.example.*\"}'");
  ASSERT_EQ(status, 0);
  ASSERT_TRUE(runMainLoopUntil([&] { return !received.empty(); }, 5000));
  EXPECT_EQ(received.front(), R"({"bundle_name":"org.example.*"})");
}

}  // namespace
}  // namespace platform
