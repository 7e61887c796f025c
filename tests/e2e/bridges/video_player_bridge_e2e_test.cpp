// The video-player bridge as the host drives it: trellis-host asks for a video, tools/peers/
// videoplayer plays the player over the real ports, and the test reads the host's output and log
// and the stand-in's log.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/bridges/bridge_session.h"

namespace bridges_test {
namespace {

// Each test gets a session named after itself, sends the host text commands, and waits for a log
// line before it counts or compares, because host and player run as separate processes. What the
// player received comes from its own log, and what the host decided comes from the host's lines.
// The cookie is checked from both ends: the player must get it whole, while no host line may show
// its secret part.
constexpr char kCookie[] = "sid=TopSecretCookieValue42; uid=77";
// Must stay a substring of kCookie. If the two drifted apart, expectCookieInNoHostLine would
// search for text that never occurs and pass for nothing.
constexpr char kCookieValue[] = "TopSecretCookieValue42";

class VideoPlayerBridgeTest : public testing::Test {
 protected:
  VideoPlayerBridgeTest()
      : session_(testing::UnitTest::GetInstance()->current_test_info()->name()) {}

  void signIn() { session_.send(std::string("onLoginStatusChange 1 '") + kCookie + "' 77"); }

  // The pickcodes of the play requests the player received, checking that each carried the
  // cookie.
  std::vector<std::string> played() const {
    // Reads the whole log on each call, so the result holds the requests so far in the order
    // received. Call it after a waitFor, or a request still on its way is missed.
    std::vector<std::string> pickcodes;
    for (const auto& message : session_.videoPlayer().received("playVideo")) {
      const auto& info = message["PlayVideo.Info.Key"];
      // A missing cookie reads as an empty string and fails the comparison. EXPECT is used because
      // gtest's ASSERT macros cannot return from a function that yields a value.
      EXPECT_EQ(info.value("cookie", ""), kCookie);
      pickcodes.push_back(info.value("pickCode", ""));
    }
    return pickcodes;
  }

  void expectCookieInNoHostLine() const {
    for (const std::string& line : session_.lines()) {
      EXPECT_EQ(line.find(kCookieValue), std::string::npos) << line;
    }
  }

  BridgeSession session_;
};

TEST_F(VideoPlayerBridgeTest, APlayerThatIsNotRunningIsStartedAndGetsThePlayRequestWithTheCookie) {
  session_.startHost();
  signIn();
  session_.send("openZelkPlayer pick-001");
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"PlayVideo.Info.Key")"));
  EXPECT_EQ(played(), std::vector<std::string>{"pick-001"});
  // Once loaded, later requests go out at once.
  session_.send("openZelkPlayer pick-002");
  // The 2 is needed: pick-001 already left one matching line, which would end a plain wait at
  // once.
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"PlayVideo.Info.Key")", 2));
  EXPECT_EQ(played(), (std::vector<std::string>{"pick-001", "pick-002"}));
  EXPECT_EQ(session_.videoPlayer().count("ready "), 1u);
  // Proves that the host did log this request, with the cookie masked, so the scan that follows
  // has a relevant line to look at.
  ASSERT_FALSE(session_.waitForLine(R"("pickCode":"pick-002","cookie":"***")").empty());
  expectCookieInNoHostLine();
}

TEST_F(VideoPlayerBridgeTest, ARunningPlayerIsNotStartedAgainAndGetsTheRequestAtOnce) {
  // Silent: this run does not announce itself, the library finds it running.
  session_.startPeerByHand(session_.videoPlayer(), BridgeSession::videoPlayerProgram(), true);
  // The host starts only after the player, so its first request already meets a running one.
  session_.startHost();
  signIn();
  session_.send("openZelkPlayer pick-running");
  ASSERT_FALSE(session_
                   .waitForLine("IsAppRunningWithIdentifier: com.zelk.client.VideoPlayer2 is "
                                "running, don't run it again")
                   .empty());
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"PlayVideo.Info.Key")"));
  EXPECT_EQ(played(), std::vector<std::string>{"pick-running"});
  EXPECT_EQ(session_.videoPlayer().count("ready "), 1u);
  expectCookieInNoHostLine();
}

TEST_F(VideoPlayerBridgeTest, SignedOutThePlayerIsStartedButGetsNoPlayRequest) {
  session_.startHost();
  session_.send("onLoginStatusChange 0 '' 0");
  session_.send("openZelkPlayer pick-out");
  ASSERT_FALSE(session_.waitForLine("[VideoPlayer] OpenZelkPlayerReady: user not login").empty());
  ASSERT_TRUE(session_.videoPlayer().waitFor("sent videoPlayerLoaded Success"));
  // Signed in, a new request plays.
  signIn();
  session_.send("openZelkPlayer pick-in");
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"PlayVideo.Info.Key")"));
  // Only pick-in arrives: pick-out was dropped, not kept back for the sign-in.
  EXPECT_EQ(played(), std::vector<std::string>{"pick-in"});
}

TEST_F(VideoPlayerBridgeTest, AfterTerminateTheNextRequestStartsThePlayerAgain) {
  session_.startHost();
  signIn();
  // Before any request there is nothing to tell.
  session_.send("closeVideoPlayer");
  ASSERT_FALSE(session_.waitForLine(R"(dicSend = {"function":"terminateVideoPlayer"})").empty());

  session_.send("openZelkPlayer pick-a");
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"PlayVideo.Info.Key")"));
  session_.send("closeVideoPlayer");
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"function":"terminateVideoPlayer"})"));
  ASSERT_FALSE(
      session_.waitForLine(R"(CFMessagePort Callback: {"function":"videoPlayerTerminate"})")
          .empty());
  // Two sends: the play request for pick-a and the terminate after it. The first closeVideoPlayer
  // logged its message but sent nothing, otherwise this would be 3.
  EXPECT_EQ(session_.countLines("[VideoPlayer]SendMsgToClient: CFMessagePort Send"), 2u);
  // Without this wait, the request for pick-b could still find the old process running and start
  // no new player.
  ASSERT_TRUE(waitUntilGone(session_.videoPlayer().pids().front()));

  session_.send("openZelkPlayer pick-b");
  ASSERT_TRUE(session_.videoPlayer().waitFor("ready ", 2));
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"PlayVideo.Info.Key")", 2));
  EXPECT_EQ(played(), (std::vector<std::string>{"pick-a", "pick-b"}));
  expectCookieInNoHostLine();
}

TEST_F(VideoPlayerBridgeTest, AtBrowserExitThePlayerIsToldTheBrowserEndsAndToQuit) {
  session_.startHost();
  signIn();
  session_.send("openZelkPlayer pick-exit");
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"PlayVideo.Info.Key")"));
  session_.send("quit");
  ASSERT_EQ(session_.host().waitForExit(kDeadline), 0);
  ASSERT_TRUE(session_.videoPlayer().waitFor(R"(received {"function":"terminateVideoPlayer"})"));
  const auto received = session_.videoPlayer().linesStartingWith("received ");
  // The play request, then the two farewells. This is an ASSERT because the lines below index up
  // to 2, and the wait above is for the last message, so the list is complete.
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[1], R"(received {"function":"browserMsgServerTerminate"})");
  EXPECT_EQ(received[2], R"(received {"function":"terminateVideoPlayer"})");
}

}  // namespace
}  // namespace bridges_test
