// The message-box bridge as the host drives it: trellis-host shows the tray (which connects the
// message box), tools/peers/msgbox plays the message-box application over the real ports, and the
// test reads the host's callbacks and log and the stand-in's log.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <thread>

#include "tests/e2e/bridges/bridge_session.h"

namespace bridges_test {
namespace {

constexpr char kUnreadKey[] = "ZelkPlus.UnreadMsgs.Name.Key";

class MsgBoxBridgeTest : public testing::Test {
 protected:
  MsgBoxBridgeTest() : session_(testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  // The unread counts the stand-in has received, in order.
  std::vector<int> countsReceived() const {
    std::vector<int> counts;
    for (const auto& message : session_.msgBox().received("receiveMsgPlusUnreadMsg")) {
      counts.push_back(message.value(kUnreadKey, -999));
    }
    return counts;
  }
  bool waitForCount(int count, size_t times = 1) {
    for (int i = 0; i < 500; ++i) {
      const auto counts = countsReceived();
      if (static_cast<size_t>(std::count(counts.begin(), counts.end(), count)) >= times) {
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The stand-in runs, the tray is shown and the library listens on its own port.
  void connectToRunningMsgBox() {
    session_.startPeerByHand(session_.msgBox(), BridgeSession::msgBoxProgram());
    session_.startHost();
    session_.send("showVokkoTray");
    ASSERT_FALSE(session_.waitForLine("[MJStatusBarController]send unread msg count(0) to dock end")
                     .empty());
    ASSERT_TRUE(waitForCount(0));
  }

  BridgeSession session_;
};

TEST_F(MsgBoxBridgeTest, TheCountReachesARunningMessageBoxOnConnectingAndOnEveryUpdate) {
  session_.startPeerByHand(session_.msgBox(), BridgeSession::msgBoxProgram());
  session_.startHost();
  session_.send("sendUnreadMsgNum 3");
  session_.send("showVokkoTray");
  ASSERT_FALSE(session_.waitForLine("is running, don't run it again").empty());
  // Once with the update itself, once more right after connecting.
  ASSERT_TRUE(waitForCount(3, 2));
  session_.send("sendUnreadMsgNum 7");
  session_.send("sendUnreadMsgNum 1234");
  ASSERT_TRUE(waitForCount(1234));
  EXPECT_EQ(countsReceived(), (std::vector<int>{3, 3, 7, 1234}));
  EXPECT_EQ(session_.msgBox().count("ready "), 1u) << "a running message box is not started again";
  EXPECT_EQ(session_.countLines("launch vokko app"), 0u);
}

TEST_F(MsgBoxBridgeTest, AMessageBoxThatIsNotRunningIsStartedFromItsDesktopEntry) {
  session_.startHost();
  session_.send("sendUnreadMsgNum 5");
  ASSERT_FALSE(
      session_.waitForLine("[vokko]CFMessagePort remoteMsgClientPort isn't start").empty());
  session_.send("showVokkoTray");
  ASSERT_FALSE(session_.waitForLine("[MJStatusBarController]launch vokko app succuss !").empty());
  ASSERT_TRUE(session_.msgBox().waitFor("ready "));
  // The count given before it ran reaches it once it listens.
  ASSERT_TRUE(waitForCount(5));
  session_.send("sendUnreadMsgNum 6");
  ASSERT_TRUE(waitForCount(6));
  EXPECT_EQ(countsReceived(), (std::vector<int>{5, 6}));
}

TEST_F(MsgBoxBridgeTest, ItsRequestsReachTheHostAndOthersAreOnlyLogged) {
  connectToRunningMsgBox();
  session_.msgBox().command("send makeMsgBoxWindowFront");
  session_.msgBox().command("send activeMsgBox");
  ASSERT_TRUE(session_.waitForCallback(41, "2", 2));
  session_.msgBox().command("send getMsgBoxActiveStatus");
  session_.msgBox().command("send somethingNew");
  ASSERT_FALSE(session_.waitForLine(R"([vokko]CFMessagePort Callback: {"function":"somethingNew"})")
                   .empty());
  // Malformed and oversized messages are refused; the host stays and the port serves on.
  session_.msgBox().command("raw {not json");
  session_.msgBox().command("raw [1,2]");
  session_.msgBox().command("oversize 65536");
  ASSERT_FALSE(session_.waitForLine("[vokko]CFMessagePort Callback: (null)").empty());
  ASSERT_FALSE(session_.waitForLine("[vokko]CFMessagePort Callback: [1,2]").empty());
  ASSERT_FALSE(session_.waitForLine("refused a message of 65548 bytes").empty());
  session_.msgBox().command("send makeMsgBoxWindowFront");
  ASSERT_TRUE(session_.waitForCallback(41, "2", 3));
  EXPECT_EQ(session_.callbacks().size(), 3u);
}

TEST_F(MsgBoxBridgeTest, AfterCloseMsgBoxWindowTheLibraryStopsListeningUntilTheNextConnection) {
  connectToRunningMsgBox();
  session_.msgBox().command("send closeMsgBoxWindow");
  ASSERT_TRUE(session_.waitForCallback(73, ""));
  ASSERT_FALSE(session_.waitForLine("[vokko]closeMsgBoxWindowMainThread").empty());
  session_.msgBox().command("send makeMsgBoxWindowFront");
  ASSERT_TRUE(session_.msgBox().waitFor("sent makeMsgBoxWindowFront"));
  EXPECT_EQ(session_.msgBox().count("sent makeMsgBoxWindowFront Success"), 0u);

  // Showing the tray again connects again.
  session_.send("showVokkoTray");
  ASSERT_TRUE(waitForCount(0, 2));
  session_.msgBox().command("send makeMsgBoxWindowFront");
  ASSERT_TRUE(session_.waitForCallback(41, "2"));
}

TEST_F(MsgBoxBridgeTest, MsgBoxExitEndsListeningAndClosingTheTrayTellsTheMessageBox) {
  connectToRunningMsgBox();
  session_.msgBox().command("send msgBoxExit");
  ASSERT_FALSE(session_.waitForLine(R"({"function":"msgBoxExit"})").empty());
  session_.msgBox().command("send activeMsgBox");
  ASSERT_TRUE(session_.msgBox().waitFor("sent activeMsgBox"));
  EXPECT_EQ(session_.msgBox().count("sent activeMsgBox Success"), 0u);
  session_.send("closeVokkoTray");
  ASSERT_TRUE(session_.msgBox().waitFor(R"(received {"function":"browserMsgServerTerminate"})"));
  EXPECT_TRUE(session_.callbacks().empty());
}

TEST_F(MsgBoxBridgeTest, ARestartedMessageBoxGetsTheNextMessageOnceThroughANewPort) {
  connectToRunningMsgBox();
  const pid_t first = session_.msgBox().pids().front();
  ASSERT_EQ(kill(first, SIGKILL), 0);
  // Its socket closes once it is gone (a zombie holds no files).
  ASSERT_TRUE(waitUntilGone(first));
  session_.startPeerByHand(session_.msgBox(), BridgeSession::msgBoxProgram());
  session_.send("sendUnreadMsgNum 8");
  ASSERT_FALSE(session_.waitForLine("[vokko]CFMessagePort Send kCFMessagePortIsInvalid").empty());
  ASSERT_TRUE(waitForCount(8));
  session_.send("sendUnreadMsgNum 9");
  ASSERT_TRUE(waitForCount(9));
  EXPECT_EQ(countsReceived(), (std::vector<int>{0, 8, 9}));
  EXPECT_EQ(session_.countLines("kCFMessagePortIsInvalid"), 1u);
}

TEST_F(MsgBoxBridgeTest, AMessageBoxThatStopsReadingTimesSendsOutWithoutHoldingTheMainThread) {
  connectToRunningMsgBox();
  session_.msgBox().command("pause");
  ASSERT_TRUE(session_.msgBox().waitFor("note paused"));
  const size_t from = session_.lineCount();
  // More than the socket buffers hold.
  for (int count = 100; count < 1100; ++count) {
    session_.send("sendUnreadMsgNum " + std::to_string(count));
  }
  // The host's main thread answers while the sends wait for the stuck message box.
  session_.send("getCurScreenRect");
  const std::string answer = session_.waitForLine(R"("function":"getCurScreenRect")", from);
  ASSERT_FALSE(answer.empty());
  ASSERT_FALSE(
      session_.waitForLine("[vokko]CFMessagePort Send kCFMessagePortSendTimeout", from, 30s)
          .empty());
  const auto lines = session_.lines();
  const auto position = [&](const std::string& text) {
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) {
        return i;
      }
    }
    return lines.size();
  };
  EXPECT_LT(position(R"("function":"getCurScreenRect")"), position("kCFMessagePortSendTimeout"));

  session_.msgBox().command("resume");
  session_.send("sendUnreadMsgNum 4242");
  ASSERT_TRUE(waitForCount(4242));
  const auto counts = countsReceived();
  EXPECT_EQ(counts.back(), 4242);
  // What timed out is lost; nothing arrives twice.
  std::vector<int> sorted(counts.begin() + 1, counts.end());
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
}  // namespace bridges_test
