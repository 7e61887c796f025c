#include "account_agent/user_manager.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include "tests/support/gate.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "tests/support/loopback_http_server.h"

namespace account_agent {
namespace {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// A second copy of the string in user_manager.cpp. Both must change together, or the header check
// in the first test fails.
constexpr char kUserAgent[] =
    "Mozilla/5.0 (Macintosh) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/125.0.0.0 "
    "Safari/537.36 VaziVuveroz/27.0.6.1";
constexpr char kProfileBody[] = R"({"state":true,"data":{"user_id":42,"user_name":"li"}})";
constexpr char kGroupBody[] = R"({"state":true,"groups":[{"id":7}]})";

// What the callback received; it has no user data, so answers are kept here.
struct Answer {
  int32_t update;
  int32_t reserved;
  std::string user_info;
  std::string group_info;
  bool on_main_thread;
};

// Filled and read on the main thread, so it needs no lock. It outlives each test, which is why
// SetUp and the looping tests clear it.
std::vector<Answer>& answers() {
  static std::vector<Answer> received;
  return received;
}

void recordAnswer(int32_t update,
                  int32_t reserved,
                  const char* user_info,
                  int32_t user_info_length,
                  const char* group_info,
                  int32_t group_info_length) {
  // Building the strings from pointer and length makes the comparisons cover the reported lengths
  // too: a wrong length would give a different text.
  answers().push_back({update, reserved, std::string(user_info, user_info_length),
                       std::string(group_info, group_info_length), platform::isMainThread()});
}

// Must run on the main thread, since it is this loop that executes the posted callbacks. It
// returns once at least `count` answers are there, so a test that forbids extra ones also checks
// the exact size.
bool waitForAnswers(size_t count) {
  return platform::runMainLoopUntil([&] { return answers().size() >= count; }, 30000);
}

// A request as the service saw it.
struct Seen {
  std::string path;
  std::string cookie;
  std::string user_agent;
};

// The account endpoints on a loopback server; the test environment's live under "/rc".
class UserManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    answers().clear();
    for (const std::string prefix : {"", "/rc"}) {
      // The lambda reads profile_ when a request arrives, not when the route is set up, so a test
      // can replace the handler after SetUp.
      route(prefix + "/app/user/info", [this](const auto& req, auto& res) { profile_(req, res); });
      route(prefix + "/0/portal/groups", [this](const auto& req, auto& res) { groups_(req, res); });
    }
    server_.start();
  }

  // The team host is given with a slash at its end to exercise the trimming in urlFor. Untrimmed,
  // the path would begin with two slashes and miss its route.
  platform::Settings settings() const {
    return platform::Settings::fromOverrides({{"kUserApiHost", server_.url("")},
                                              {"kUserApiTestHost", server_.url("/rc")},
                                              {"kTeamSiteHost", server_.url("/")},
                                              {"kTeamSiteTestHost", server_.url("/rc")},
                                              {"kAccountRequestTimeout", 20}});
  }

  // Returns a copy taken under the lock, so a test can walk it while server threads add requests.
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  size_t seenCount(const std::string& path) {
    size_t count = 0;
    for (const auto& request : seen()) {
      count += request.path == path;
    }
    return count;
  }

  static Handler answer(int status, std::string body) {
    return [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, "application/json");
    };
  }

  // Sends the headers of a body it never writes: the client sees a broken connection.
  static void breakConnection(const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1024, "application/json",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
  }

  Handler profile_ = answer(200, kProfileBody);
  Handler groups_ = answer(200, kGroupBody);

 private:
  void route(const std::string& path, Handler handler) {
    server_.server().Get(path, [this, path, handler](const auto& req, auto& res) {
      {
        // Recorded before the handler runs, so a request held at a gate already counts as seen.
        // The lock ends with this block; otherwise a held handler would also block other requests
        // and seen().
        std::lock_guard lock(mutex_);
        seen_.push_back({path, req.get_header_value("Cookie"), req.get_header_value("User-Agent")});
      }
      handler(req, res);
    });
  }

  std::mutex mutex_;
  std::vector<Seen> seen_;

 protected:
  // Last, so that it goes first: its handler threads use the handlers and records above until
  // it has stopped them.
  test_support::LoopbackHttpServer server_;
};

TEST_F(UserManagerTest, AnswersOnTheMainThreadWithBothBodiesAndTheRequestHeaders) {
  const std::string cookie = "SID=unit-sid-1; UID=42";
  UserManager manager(settings());
  manager.LoginFromCookie(cookie);
  manager.GetUserInfo(false, true, &recordAnswer);
  // Waiting here keeps the two requests from running side by side, which would leave the order of
  // the paths checked below to chance.
  ASSERT_TRUE(waitForAnswers(1));
  manager.GetUserInfo(true, false, &recordAnswer);
  ASSERT_TRUE(waitForAnswers(2));

  for (const auto& a : answers()) {
    EXPECT_TRUE(a.on_main_thread);
    EXPECT_EQ(a.reserved, 0);
    EXPECT_EQ(a.user_info, kProfileBody);
    EXPECT_EQ(a.group_info, kGroupBody);
  }
  EXPECT_EQ(answers()[0].update, 1);
  EXPECT_EQ(answers()[1].update, 0);

  const auto requests = seen();
  // Two requests with two endpoints each, the profile ahead of the groups both times.
  ASSERT_EQ(requests.size(), 4u);
  const char* paths[] = {"/app/user/info", "/0/portal/groups", "/rc/app/user/info",
                         "/rc/0/portal/groups"};
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].path, paths[i]);
    EXPECT_EQ(requests[i].cookie, cookie);
    EXPECT_EQ(requests[i].user_agent, kUserAgent);
  }
}

// A broken connection or an empty body uses up all five tries. Any non-empty body ends them at the
// first, whether it is an error page or unreadable text, though the latter reaches the host as an
// empty string.
TEST_F(UserManagerTest, ProfileAnswersThatCountAndThoseThatAreTriedAgain) {
  struct Case {
    const char* name;
    Handler profile;
    size_t tries;
    std::string user_info;
  } cases[] = {
      {"broken connection", &breakConnection, 5, ""},
      {"empty body", answer(200, ""), 5, ""},
      {"error page with a body", answer(502, "<html>bad gateway</html>"), 1,
       "<html>bad gateway</html>"},
      {"body that is not UTF-8", answer(200, "\xff\xfe{}"), 1, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    answers().clear();
    profile_ = c.profile;
    // The record of requests grows across the cases, so each case counts from here: after five
    // tries in the first case, the second goes from 5 to 10 and again yields 5.
    const size_t before = seenCount("/app/user/info");
    {
      // The inner scope destroys the manager before the next case replaces profile_, so no worker
      // of this case is still fetching by then.
      UserManager manager(settings());
      manager.LoginFromCookie("SID=unit-sid-2");
      manager.GetUserInfo(false, false, &recordAnswer);
      ASSERT_TRUE(waitForAnswers(1));
    }
    EXPECT_EQ(seenCount("/app/user/info") - before, c.tries);
    // The groups are asked for last, even after the profile has failed five times.
    EXPECT_EQ(seen().back().path, "/0/portal/groups");
    ASSERT_EQ(answers().size(), 1u);
    EXPECT_EQ(answers()[0].user_info, c.user_info);
    EXPECT_EQ(answers()[0].group_info, kGroupBody);
  }
}

TEST_F(UserManagerTest, EndpointsThatCannotBeReachedGiveEmptyTextsAfterFiveTriesEach) {
  struct Case {
    const char* name;
    std::string host;
    const char* log_line;
  } cases[] = {
      {"nothing listens", "http://127.0.0.1:1", "[user manager]getInfoOnThread error is "},
      {"no host set", "", "[user manager]getInfoOnThread url is nil "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    answers().clear();
    // A new capture for each case, so the counts below start from zero.
    platform::LogCapture capture;
    UserManager manager(
        platform::Settings::fromOverrides({{"kUserApiHost", c.host}, {"kTeamSiteHost", c.host}}));
    manager.LoginFromCookie("SID=unit-sid-3");
    manager.GetUserInfo(false, true, &recordAnswer);
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(answers()[0].user_info, "");
    EXPECT_EQ(answers()[0].group_info, "");
    EXPECT_EQ(answers()[0].update, 1);
    // Five tries for each of two endpoints make ten lines. The worker writes them all before it
    // posts the callback, so the count is final once the answer is in.
    EXPECT_EQ(capture.count(c.log_line), 10u);
    EXPECT_EQ(capture.count("[user manager]getUserInfoOnThread bret=n"), 5u);
    EXPECT_EQ(capture.count("[user manager]getGroupInfoOnThread bret=n"), 5u);
  }
}

// Covers both signed-out states: before the first sign-in and after a sign-out. Only the last
// request sets `update`, so that flag tells its answer from those of the two that must be dropped.
TEST_F(UserManagerTest, RequestsWhileSignedOutAreNeverQueued) {
  platform::LogCapture capture;
  {
    UserManager manager(settings());
    manager.GetUserInfo(false, false, &recordAnswer);
    manager.LoginFromCookie("SID=unit-sid-4");
    manager.Logout();
    manager.GetUserInfo(false, false, &recordAnswer);
    // A probe queued behind them: anything they had queued has started by the time it answers.
    manager.LoginFromCookie("SID=unit-sid-4");
    manager.GetUserInfo(false, true, &recordAnswer);
    ASSERT_TRUE(waitForAnswers(1));
  }  // waits for anything still running
  // The condition never holds, so this runs the main loop for the full 100 ms and gives a stray
  // callback the chance to show up.
  platform::runMainLoopUntil([] { return false; }, 100);
  ASSERT_EQ(answers().size(), 1u);
  EXPECT_EQ(answers()[0].update, 1);
  // One profile and one group fetch, both from the probe.
  EXPECT_EQ(seen().size(), 2u);
  EXPECT_EQ(capture.count("requestUserInfoOnThread."), 2u);  // the probe's start and end
}

TEST_F(UserManagerTest, SignOutDropsQueuedRequestsWhileRunningOnesFinishWithTheirCookie) {
  // Declared before the manager, so it is destroyed after it and the workers cannot outlast it.
  test_support::Gate gate;
  profile_ = [&](const httplib::Request& req, httplib::Response& res) {
    gate.pass();
    answer(200, kProfileBody)(req, res);
  };
  UserManager manager(settings());
  manager.LoginFromCookie("SID=unit-sid-5");
  // Four requests for two slots: two reach the gate and two stay queued for the sign-out to drop.
  for (int i = 0; i < 4; ++i) {
    manager.GetUserInfo(false, false, &recordAnswer);
  }
  // Both slots must be taken before the sign-out. Otherwise it could also cancel a request meant
  // to be running, and fewer than two answers would come.
  ASSERT_TRUE(gate.waitForArrived(2));
  manager.Logout();
  EXPECT_EQ(manager.cookie(), "");
  gate.open();
  ASSERT_TRUE(waitForAnswers(2));

  // Any request still queued would start ahead of this one and reach the service before it.
  manager.LoginFromCookie("SID=unit-sid-5b");
  manager.GetUserInfo(false, true, &recordAnswer);
  ASSERT_TRUE(waitForAnswers(3));
  EXPECT_EQ(answers().size(), 3u);
  EXPECT_EQ(answers()[2].update, 1);
  // Two from the requests that were running and one from the request after the new sign-in.
  EXPECT_EQ(seenCount("/app/user/info"), 3u);
  size_t old_cookie = 0;
  for (const auto& request : seen()) {
    old_cookie += request.cookie == "SID=unit-sid-5";
  }
  // Both running requests fetched their groups after sign-out, with the cookie they were made with.
  EXPECT_EQ(old_cookie, 4u);
  // Three finished requests with two fetches each: four carry the old cookie and two the new one.
  EXPECT_EQ(seen().size(), 6u);
}

TEST_F(UserManagerTest, EachRequestKeepsItsCookieAndAnswersWhenItFinishes) {
  test_support::Gate gate;
  profile_ = [&](const httplib::Request& req, httplib::Response& res) {
    // Only the first cookie is held, so its request occupies one slot while the second request
    // completes in the other. With a single slot the wait for the first answer would time out.
    if (req.get_header_value("Cookie") == "SID=first-sid") {
      gate.pass();
    }
    answer(200, kProfileBody)(req, res);
  };
  UserManager manager(settings());
  manager.LoginFromCookie("SID=first-sid");
  manager.GetUserInfo(false, false, &recordAnswer);
  // Replaces the stored cookie while the first request is unfinished. That request must keep the
  // copy it took when it was queued, or it would not stop at the gate.
  manager.LoginFromCookie("SID=second-sid");
  manager.GetUserInfo(false, true, &recordAnswer);
  ASSERT_TRUE(waitForAnswers(1));
  EXPECT_EQ(answers()[0].update, 1);  // the later request finished first
  gate.open();
  ASSERT_TRUE(waitForAnswers(2));
  EXPECT_EQ(answers()[1].update, 0);
  EXPECT_EQ(manager.cookie(), "SID=second-sid");
}

// The profile is JSON and the groups are an HTML error page, so the key has to be hidden in plain
// text as well as in a JSON field. Both bodies are accepted at the first try and therefore logged.
TEST_F(UserManagerTest, NoLogLineShowsTheCookieOrAProfileKey) {
  const std::string cookie = "SID=mask-sid-8e1f77; UID=mask-uid-93ad";
  const std::string profile =
      R"({"state":true,"data":{"user":{"userkey":"uk-mask-5b2e","name":"li"}}})";
  const std::string groups = "<html><p>userkey: uk-mask-page-71</p></html>";
  profile_ = answer(200, profile);
  groups_ = answer(500, groups);
  platform::LogCapture capture;
  {
    // The scope ends before the log is searched, so the lines of the sign-out and the worker's
    // last lines are captured too.
    UserManager manager(settings());
    manager.LoginFromCookie(cookie);
    manager.GetUserInfo(true, true, &recordAnswer);
    ASSERT_TRUE(waitForAnswers(1));
    manager.Logout();
  }
  // The host gets the bodies unchanged; only the log hides them.
  EXPECT_EQ(answers()[0].user_info, profile);
  EXPECT_EQ(answers()[0].group_info, groups);
  // These four checks prove that the lines which would carry a secret were really written. Without
  // them the search below could pass on a log that lacks them.
  EXPECT_TRUE(capture.contains("[user manager]getUserInfoOnThread bret=y, resp is "));
  EXPECT_TRUE(capture.contains("[user manager]getGroupInfoOnThread bret=y, resp is "));
  EXPECT_TRUE(capture.contains("[UserManager]doCallback userInfo_ = "));
  EXPECT_TRUE(capture.contains("[UserManager]LoginFromCookie start. cookie is ***"));
  // Searches for the bare values, not whole pairs such as "SID=...", so a line that shows a value
  // without its name fails as well.
  for (const auto& line : capture.lines()) {
    for (const char* secret :
         {"mask-sid-8e1f77", "mask-uid-93ad", "uk-mask-5b2e", "uk-mask-page-71"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace account_agent
