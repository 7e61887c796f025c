/*
 * Runs the avatar cache against a loopback HTTP server and a private temporary folder, then checks
 * the files written, the notices delivered, the number of tries and the cookies received. Server
 * handlers record hits and cookies on their own threads under a mutex, while observers are told
 * through the main loop, so a test has to pump that loop to see an answer. Destroying the cache
 * waits for its work in flight, which is why several tests reset it before checking exact counts.
 */
#include "trellis/core/user_avatar_cache.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <QBuffer>
#include <QImage>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "tests/support/gate.h"
#include "tests/support/loopback_http_server.h"
#include "trellis/base/text_utilities.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;

// The server must receive this exact text, and the cookie test searches the log for a fragment of
// it, so the value has to stay distinctive enough not to turn up there by chance.
constexpr char kCookie[] = "session=s3cr3t-cookie";

// Encodes the same small image anew on each call. The download test compares the cached file with
// a fresh encoding, so the result must be identical from call to call.
std::string pngBytes() {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// Remembers every call, and whether it came on the main thread.
class RecordingObserver : public AvatarObserver {
 public:
  struct Call {
    std::string address;
    std::string path;
    bool on_main_thread;
  };
  void OnAvatarUpdate(const std::string& address, const std::string& path) override {
    calls.push_back({address, path, platform::isMainThread()});
  }
  // Has no lock: the tests read it on the thread that pumps the main loop, which is where the
  // calls are expected to arrive.
  std::vector<Call> calls;
};

// A loopback service with a picture, bodies that are not pictures and an address that never
// answers; the cache under test writes into a private temporary folder.
class UserAvatarCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    env_.set("MAC_CHROMIUM_TMPDIR", dir_.string());
    fs::create_directories(dir_);
    server_.server().Get("/face.png", [this](const httplib::Request& request, auto& response) {
      seen("/face.png", request);
      response.set_content(pngBytes(), "image/png");
    });
    server_.server().Get("/error.html", [this](const httplib::Request& request, auto& response) {
      seen("/error.html", request);
      response.status = 404;
      response.set_content("<html>not found</html>", "text/html");
    });
    server_.server().Get("/cut.png", [this](const httplib::Request& request, auto& response) {
      seen("/cut.png", request);
      // Forty bytes hold the 8-byte PNG signature and the 25-byte header chunk, then stop 7 bytes
      // into the next chunk. With a success status and an image type, only the content shows that
      // there is no picture.
      response.set_content(pngBytes().substr(0, 40), "image/png");
    });
    server_.server().Get("/silent.png", [this](const httplib::Request& request, auto&) {
      seen("/silent.png", request);
      // Holds the request until TearDown opens the gate, so the client's timeout ends each try.
      silent_.pass();
    });
    // Started once the routes are in place; address() needs the port of the running server.
    server_.start();
  }

  void TearDown() override {
    // Lets the held handlers return before the server member is destroyed, which has to stop their
    // threads.
    silent_.open();
    fs::remove_all(dir_);
  }

  // Called on handler threads. A request without a cookie is stored as an empty string, so
  // cookies_ has one entry per request, in order of arrival.
  void seen(const std::string& path, const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
    cookies_.push_back(request.has_header("Cookie") ? request.get_header_value("Cookie") : "");
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  std::vector<std::string> cookies() {
    std::lock_guard lock(mutex_);
    return cookies_;
  }

  // The short timeout keeps six tries at the silent address well within the wait. The cache refers
  // to queue_, so it must be gone before the fixture is.
  std::unique_ptr<UserAvatarCache> makeCache(const std::string& maker_domain = "localhost") {
    return std::make_unique<UserAvatarCache>(
        queue_,
        platform::Settings::fromOverrides(
            {{"kAvatarRequestTimeout", 0.3}, {"kMakerDomain", maker_domain}}),
        [] { return std::string(kCookie); });
  }

  std::string address(const std::string& path, const std::string& host = "localhost") const {
    return "http://" + host + ":" + std::to_string(server_.port()) + path;
  }
  // Works out the expected name separately from the cache, hashing the address exactly as it was
  // requested.
  std::string cachePath(const std::string& address) const {
    return (dir_ / ("avatar_" + md5(address) + ".png")).string();
  }
  // Directory order is unspecified, so callers compare against one name at most.
  std::vector<std::string> folderContent() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Pumps the main loop while waiting, without which no notice would arrive; gives false when the
  // time runs out.
  static bool waitFor(const std::function<bool()>& done) {
    return platform::runMainLoopUntil(done, 20000);
  }

  platform::testing::ScopedEnvironment env_;
  // The process id keeps test processes running side by side out of each other's folder.
  const fs::path dir_ = fs::temp_directory_path() / ("avatar-cache-" + std::to_string(getpid()));
  test_support::Gate silent_;
  std::mutex mutex_;
  std::map<std::string, int> hits_;
  std::vector<std::string> cookies_;
  platform::SerialQueue queue_{"zelk_browser_ui"};
  // Last, so that it goes first: its handler threads use the gate and the counts above until
  // it has stopped them.
  test_support::LoopbackHttpServer server_;
};

TEST_F(UserAvatarCacheTest, DownloadsOnceThenAnswersFromTheFile) {
  auto cache = makeCache();
  auto observer = std::make_shared<RecordingObserver>();
  cache->addUserAvatar(observer);
  // The scheme's case is normalised in the address told after a download only.
  const std::string requested = "HTTP://localhost:" + std::to_string(server_.port()) + "/face.png";

  cache->getUserAvatar(requested);
  ASSERT_TRUE(waitFor([&] { return observer->calls.size() == 1; }));
  EXPECT_EQ(observer->calls[0].address, address("/face.png"));
  EXPECT_EQ(observer->calls[0].path, cachePath(requested));
  EXPECT_TRUE(observer->calls[0].on_main_thread);
  EXPECT_EQ(platform::readFile(cachePath(requested)), pngBytes());
  // Nothing but the picture stays in the folder: the temporary name was renamed.
  EXPECT_EQ(folderContent(), std::vector<std::string>{"avatar_" + md5(requested) + ".png"});

  cache->getUserAvatar(requested);
  ASSERT_TRUE(waitFor([&] { return observer->calls.size() == 2; }));
  EXPECT_EQ(observer->calls[1].address, requested);
  EXPECT_EQ(observer->calls[1].path, cachePath(requested));
  // Still one hit after two answers: the second came from the file.
  EXPECT_EQ(hits("/face.png"), 1);
}

TEST_F(UserAvatarCacheTest, EveryRegisteredObserverIsToldOncePerAnswer) {
  auto cache = makeCache();
  auto first = std::make_shared<RecordingObserver>();
  auto second = std::make_shared<RecordingObserver>();
  auto removed = std::make_shared<RecordingObserver>();
  cache->addUserAvatar(first);
  cache->addUserAvatar(removed);
  cache->addUserAvatar(second);
  cache->addUserAvatar(removed);
  cache->removeUserAvatar(removed);

  // Two requests for the same address answer twice, whether the second finds the file or not.
  cache->getUserAvatar(address("/face.png"));
  cache->getUserAvatar(address("/face.png"));
  ASSERT_TRUE(waitFor([&] { return first->calls.size() == 2 && second->calls.size() == 2; }));
  cache.reset();  // waits for every download, so no late answer can follow
  // The condition is never true, so the loop runs for the whole time and a surplus notice would
  // raise the counts above two.
  platform::runMainLoopUntil([] { return false; }, 100);
  EXPECT_EQ(first->calls.size(), 2u);
  EXPECT_EQ(second->calls.size(), 2u);
  EXPECT_TRUE(removed->calls.empty());
  // Only the test's own pointer is left, so both list entries were released.
  EXPECT_EQ(removed.use_count(), 1);
}

TEST_F(UserAvatarCacheTest, AnswersThatAreNotPicturesAreTriedSixTimesAndNeverCached) {
  struct Case {
    std::string path;
    std::string log;
  };
  const Case cases[] = {
      {"/error.html", "is not an image, not cached"},
      {"/cut.png", "is not an image, not cached"},
      {"/silent.png", "获取头像失败"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each case: the first two share their log text, so with a common one the
    // second would start at 6 instead of 0.
    platform::LogCapture log;
    auto cache = makeCache();
    auto observer = std::make_shared<RecordingObserver>();
    cache->addUserAvatar(observer);
    cache->getUserAvatar(address(c.path));
    ASSERT_TRUE(waitFor([&] { return log.count(c.log) == 6; }));
    // Waits for the download to end, so a seventh try would show in the counts below.
    cache.reset();
    EXPECT_EQ(hits(c.path), 6);
    EXPECT_EQ(log.count(c.log), 6u);
    EXPECT_TRUE(observer->calls.empty());
    EXPECT_TRUE(folderContent().empty());
  }
}

TEST_F(UserAvatarCacheTest, AnAddressThatIsNotAUrlFailsEveryAttempt) {
  platform::LogCapture log;
  auto cache = makeCache();
  cache->getUserAvatar("not a url");
  ASSERT_TRUE(waitFor([&] { return log.count("获取头像失败，头像地址为not a url") == 6; }));
  cache->getUserAvatar("");
  cache.reset();
  // One line for two requests: the six tries share a single download, and the empty address
  // started none.
  EXPECT_EQ(log.count("getUserAvatarFromNet url is"), 1u);
}

TEST_F(UserAvatarCacheTest, TheCookieGoesOnlyToHostsWithinTheMakersDomain) {
  struct Case {
    std::string host;
    std::string maker_domain;
    bool with_cookie;
  };
  // A match needs whole labels: "calhost" ends "localhost" and "tar.localhost" ends
  // "avatar.localhost", but neither begins at a dot. Letter case and a trailing dot make no
  // difference, and an empty domain matches no host.
  const Case cases[] = {
      {"localhost", "localhost", true},
      {"avatar.localhost", "localhost", true},
      {"Avatar.LocalHost", "localhost.", true},
      {"localhost", "calhost", false},
      {"avatar.localhost", "tar.localhost", false},
      {"127.0.0.1", "localhost", false},
      {"localhost", "", false},
  };
  platform::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host + " in " + c.maker_domain);
    // Hosts recur in the table, and the same address means the same file name. A file left by the
    // first case would answer the fourth without a request, and the last recorded cookie would be
    // an old one.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto cache = makeCache(c.maker_domain);
    auto observer = std::make_shared<RecordingObserver>();
    cache->addUserAvatar(observer);
    cache->getUserAvatar(address("/face.png", c.host));
    ASSERT_TRUE(waitFor([&] { return observer->calls.size() == 1; }));
    ASSERT_FALSE(cookies().empty());
    EXPECT_EQ(cookies().back(), c.with_cookie ? kCookie : "");
  }
  // The capture spans all the cases, including those that did send the cookie.
  EXPECT_FALSE(log.contains("s3cr3t"));
}

TEST(UserAvatarPathTest, JoinsTheTemporaryFolderAndTheName) {
  struct Case {
    // No value means the variable is unset, while an empty string means set but empty; both fall
    // back to TMPDIR.
    std::optional<std::string> chromium_tmpdir;
    std::string expected;
  };
  const Case cases[] = {
      {"/var/cache/b", "/var/cache/b/avatar_X.png"},
      {"/var/cache/b/", "/var/cache/b/avatar_X.png"},
      {"", "/tmp/user-tmp/avatar_X.png"},
      {std::nullopt, "/tmp/user-tmp/avatar_X.png"},
  };
  platform::SerialQueue queue("zelk_browser_ui");
  for (const Case& c : cases) {
    platform::testing::ScopedEnvironment env;
    // Ends in a slash, so the fallback cases also check that joining doesn't double it.
    env.set("TMPDIR", "/tmp/user-tmp/");
    if (c.chromium_tmpdir) {
      env.set("MAC_CHROMIUM_TMPDIR", *c.chromium_tmpdir);
    } else {
      env.unset("MAC_CHROMIUM_TMPDIR");
    }
    UserAvatarCache cache(queue, platform::Settings::fromOverrides({}), [] { return ""; });
    EXPECT_EQ(cache.getUserAvatarPath("avatar_X.png"), c.expected)
        << c.chromium_tmpdir.value_or("(unset)");
  }
}

}  // namespace
}  // namespace trellis
