// The chat avatar cache against a hostile service: every fault costs the six attempts, each
// bounded by its time-out and logged, and then nothing: no observer is told, no file is written,
// and a picture cached before still answers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "tests/e2e/faults/fault_table.h"
#include "trellis/base/text_utilities.h"
#include "trellis/core/user_avatar_cache.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;
using faults::Arrival;

constexpr int kAttempts = 6;
// Nothing is expected to answer on port 1 of the loopback address, so this picture can only come
// from the file SetUp writes, not from a download.
constexpr const char* kCachedAddress = "https://127.0.0.1:1/avatar/earlier_m.png";
constexpr const char* kCachedPicture = "a picture cached by an earlier run";

class RecordingObserver : public AvatarObserver {
 public:
  void OnAvatarUpdate(const std::string& address, const std::string& path) override {
    calls.emplace_back(address, path);
  }
  std::vector<std::pair<std::string, std::string>> calls;
};

class AvatarCacheFaults : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Set before the test builds its cache, so that the cache looks in this folder; otherwise it
    // would miss the prepared picture.
    env_.set("MAC_CHROMIUM_TMPDIR", dir_.string());
    ASSERT_TRUE(platform::writeFileAtomically(cachedPath(), kCachedPicture));
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Has to yield the same name the cache derives from the address, since the test compares this
  // path with the one the observer receives.
  std::string cachedPath() const {
    return (dir_ / ("avatar_" + md5(kCachedAddress) + ".png")).string();
  }
  std::set<std::string> folderContent() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  platform::testing::ScopedEnvironment env_;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir_ = fs::temp_directory_path() / ("faults-avatars-" + std::to_string(getpid()));
  platform::SerialQueue queue_{"zelk_browser_ui"};
};

TEST_F(AvatarCacheFaults, EveryFaultIsTriedSixTimesAndLeavesTheCacheAsItWas) {
  const std::set<std::string> before = folderContent();
  for (const faults::Fault& fault : faults::allFaults()) {
    SCOPED_TRACE(fault.kind);
    auto service = faults::startFaultyService(fault, "/avatar/.*");
    ASSERT_TRUE(service->ready());
    const std::string address = faults::secureUrl(*service, "/avatar/10086_m.png");
    // The two arrivals log different lines: html-body is counted by the "not an image" text,
    // cut-body by the failed-transfer text.
    const char* attempt_failed = fault.arrival == Arrival::kWrongContent
                                     ? "is not an image, not cached"
                                     : "!!!Dorv:网络异常, 获取头像失败，头像地址为";
    auto observer = std::make_shared<RecordingObserver>();
    // Declared outside the inner block so that it still captures what is logged while the cache is
    // being destroyed.
    platform::LogCapture log;
    {
      UserAvatarCache cache(queue_,
                            platform::Settings::fromOverrides(
                                {{"kAvatarRequestTimeout", 0.5}, {"kMakerDomain", "example"}}),
                            [] { return std::string("sid=faults"); });
      cache.addUserAvatar(observer);
      cache.getUserAvatar(address);
      cache.getUserAvatar(kCachedAddress);
      // Stopping at six or more only ends the wait; the exact count is checked later. With a 0.5 s
      // time-out, six stalled attempts take about 3 s, well inside the 20 s.
      ASSERT_TRUE(
          platform::runMainLoopUntil([&] { return log.count(attempt_failed) >= kAttempts; }, 20000))
          << log.count(attempt_failed) << " attempts logged";
      // The earlier picture answers from its file while the faulty one fails.
      ASSERT_TRUE(platform::runMainLoopUntil([&] { return !observer->calls.empty(); }, 5000));
    }  // waits for the downloads
    // The condition is never true, so the main loop runs for the full 200 ms and a late
    // notification still gets delivered before the checks.
    platform::runMainLoopUntil([] { return false; }, 200);
    EXPECT_EQ(log.count(attempt_failed), static_cast<size_t>(kAttempts));
    // Only endless-body carries a reason: six "failed: answer larger than " lines show that the
    // size limit ended each attempt, not the time-out.
    if (fault.reason) {
      EXPECT_EQ(log.count(std::string(" failed: ") + fault.reason), static_cast<size_t>(kAttempts));
    }
    // A single call means the faulty address was never announced. The assertion also guards the
    // indexing below.
    ASSERT_EQ(observer->calls.size(), 1u);
    EXPECT_EQ(observer->calls[0].first, kCachedAddress);
    EXPECT_EQ(observer->calls[0].second, cachedPath());
    // The folder is shared by all the faults, so a leftover file from any of them breaks this
    // comparison.
    EXPECT_EQ(folderContent(), before);
    EXPECT_EQ(platform::readFile(cachedPath()), std::string(kCachedPicture));
    EXPECT_TRUE(faults::faultsSent(*service, kAttempts));
  }
}

}  // namespace
}  // namespace trellis
