/*
 * Runs a MessagePortChannel against a LocalMessagePort in the same process. The listener's
 * callback runs only while a test drives the main loop, so a test chooses whether messages are
 * taken or pile up. What arrived is judged by the ids and numbers the callback stores, what the
 * channel did by its log lines.
 */
#include "platform/ipc/message_port_channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/local_message_port.h"
#include "platform/ipc/test_support/scoped_runtime_folder.h"

namespace platform {
namespace {

class MessagePortChannelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(runtime_folder_.created()); }

  // The callback captures the fixture, so the returned port must not outlive the test. Each
  // message needs a number under "n"; the empty optional means no reply.
  std::unique_ptr<LocalMessagePort> listen() {
    return LocalMessagePort::create("Channel.Test", [this](int32_t id, const std::string& data) {
      ids_.push_back(id);
      received_.push_back(nlohmann::json::parse(data)["n"].get<int>());
      return std::optional<std::string>();
    });
  }
  bool waitForMessages(size_t count) {
    return runMainLoopUntil([&] { return received_.size() >= count; }, 5000);
  }

  // Declared before channel_, so the folder exists before the channel is built and goes only after
  // it.
  testing::ScopedRuntimeFolder runtime_folder_;
  void* exported_ = nullptr;
  MessagePortChannel channel_{"port_channel_test",
                              "Channel.Test",
                              0x1111,
                              &exported_,
                              {.not_started = "test: nobody listens",
                               .send_start = "test: send",
                               .result_prefix = "test: ",
                               .end = "test: end"}};
  std::vector<int32_t> ids_;
  std::vector<int> received_;
};

TEST_F(MessagePortChannelTest, MessagesGoOutInOrderWithTheChannelsId) {
  auto local = listen();
  LogCapture log;
  for (int n = 1; n <= 5; ++n) {
    channel_.send({{"n", n}});
  }
  ASSERT_TRUE(waitForMessages(5));
  EXPECT_EQ(received_, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ids_, std::vector<int32_t>(5, 0x1111));
  EXPECT_EQ(log.count("test: Success"), 5u);
  EXPECT_EQ(log.count("test: end"), 5u);
  EXPECT_NE(exported_, nullptr);
}

TEST_F(MessagePortChannelTest, WithoutAListenerNothingIsSentAndALaterListenerIsFound) {
  LogCapture log;
  channel_.sendAndWait({{"n", 1}});
  EXPECT_TRUE(log.contains("test: nobody listens"));
  EXPECT_FALSE(log.contains("test: send"));
  EXPECT_EQ(exported_, nullptr);

  auto local = listen();
  channel_.send({{"n", 2}});
  ASSERT_TRUE(waitForMessages(1));
  // Message 1 is gone for good: it was not kept for the later listener.
  EXPECT_EQ(received_, std::vector<int>{2});
}

TEST_F(MessagePortChannelTest, AReplacedListenerGetsTheMessageOnceThroughItsNewPort) {
  // Captured from the start: the first send's last line may come after its message arrived.
  LogCapture log;
  auto local = listen();
  channel_.send({{"n", 1}});
  ASSERT_TRUE(waitForMessages(1));
  // The old port must go first. In a plain reassignment listen() would run while the name is still
  // held, and a live port's name is refused.
  local.reset();
  local = listen();  // the listener restarted under the same name
  channel_.sendAndWait({{"n", 2}});
  ASSERT_TRUE(waitForMessages(2));
  // The condition is never true, so the loop runs its full time and a duplicate of message 2 would
  // show up.
  runMainLoopUntil([] { return false; }, 100);
  EXPECT_EQ(received_, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.count("test: kCFMessagePortIsInvalid"), 1u);
  EXPECT_EQ(log.count("test: end"), 2u) << "one end for each message";
}

TEST_F(MessagePortChannelTest, AtTheEndWhatIsStillQueuedIsDroppedRatherThanWaitedFor) {
  // The listener's loop does not run: its queue fills and one send after another would wait
  // out its time-out.
  auto local = listen();
  LogCapture log;
  const std::string pad(4096, 'p');
  for (int n = 1; n <= 300; ++n) {
    channel_.send({{"n", n}, {"pad", pad}});
  }
  // Until the queue hangs on one request: a send under way that does not end. The loop stays
  // still meanwhile.
  bool hanging = false;
  for (int i = 0; i < 50 && !hanging; ++i) {
    const size_t sending = log.count("test: send");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Exactly one request is open when sends exceed successes by one and no new send began during
    // the sleep, for example 40 sends and 39 successes both times.
    hanging = sending > 0 && sending == log.count("test: send") &&
              sending == log.count("test: Success") + 1;
  }
  ASSERT_TRUE(hanging);
  // Waits for the request under way and its own, not for the 300.
  channel_.sendAndWait({{"n", -1}});
  EXPECT_EQ(log.count("test: kCFMessagePortSendTimeout"), 2u);
  const size_t sent = log.count("test: send");
  EXPECT_LT(sent, 300u);
  // The two timed-out requests never reached the queue: with 42 sends, 40 messages arrive.
  // Numbering starts at 1 without gaps, so the last number equals the count.
  ASSERT_TRUE(waitForMessages(sent - 2));
  runMainLoopUntil([] { return false; }, 100);
  EXPECT_EQ(received_.size(), sent - 2);
  EXPECT_EQ(received_.back(), static_cast<int>(sent - 2));
}

}  // namespace
}  // namespace platform
