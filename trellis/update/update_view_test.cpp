#include "trellis/update/update_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/base/proc_records.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "platform/net/http_fetch.h"
#include "tests/support/private_tmpfs.h"
#include "tests/support/service_process.h"
#include "trellis/update/download_task.h"
#include "trellis/update/test_support/fresh_home.h"
#include "trellis/update/test_support/version_windows.h"

namespace trellis {
namespace {

using test::HostCalls;
using test::kDeadlineMs;
using test::VersionWindows;

constexpr const char* kInstaller = "/download/ZelkBrowser_126.0.0.1.dmg";
constexpr const char* kInstallerName = "ZelkBrowser_126.0.0.1.dmg";

std::vector<std::string> entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
size_t statusBytes(const std::string& field) {
  return platform::bytesOfStatus(platform::readFile("/proc/self/status").value_or(""), field)
      .value_or(0);
}

// Lets anything still on its way arrive, so that a test can say nothing more happened.
void settle(int ms = 500) {
  // The condition never holds, so the loop runs for the whole time given and the result carries no
  // news.
  platform::runMainLoopUntil([] { return false; }, ms);
}

// The update window against the local service started with `options`; the user's home is a
// fresh folder, so the installer lands in a Downloads folder of its own.
class UpdateViewTest : public testing::Test {
 protected:
  void SetUp() override { VersionWindows::useBrowserVersion(test::kBrowserVersion); }
  void TearDown() override { VersionWindows::reset(); }

  void startService(std::vector<std::string> options) {
    const char* tls_dir = std::getenv("TRELLIS_TEST_TLS_DIR");
    ASSERT_TRUE(tls_dir) << "TRELLIS_TEST_TLS_DIR names no folder (ctest sets it)";
    // On a repeated call the new process is started before the assignment destroys the old one, so
    // the address must be taken from service_ again afterwards.
    service_ = std::make_unique<test_support::ServiceProcess>(options, tls_dir);
    ASSERT_TRUE(service_->ready());
  }

  // Opens the update window and answers its request for the address.
  void openAndCheck() {
    // Showing the window puts it in state 3 before any address is known; the check proceeds only
    // once the address below is handed over.
    VersionWindows::show(R"({"has_new_version":true})");
    ASSERT_EQ(VersionWindows::updateView()->type(), 3);
    VersionController::getInstance().setVersionUpdateUrl(service_->url("/browser/version_info"));
  }

  // Polls for exactly this state, so it suits states the window rests in; one that passes between
  // two polls could be missed.
  bool waitForType(int type, int timeout_ms = kDeadlineMs) {
    return platform::runMainLoopUntil([&] { return view()->type() == type; }, timeout_ms);
  }

  static UpdateView* view() { return VersionWindows::updateView(); }
  static QWidget* window() { return VersionWindows::updateWindow(); }
  std::filesystem::path installerPath() const { return home_.downloads() / kInstallerName; }

  std::unique_ptr<test_support::ServiceProcess> service_;
  const test::FreshHome home_{"update-home"};
};

// Each answer of the service leads to the state the window must reach.
TEST_F(UpdateViewTest, VersionAnswersLeadToTheirState) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    int type;
    const char* shown;  // a text the window shows in that state
  };
  // The browser counts as 125.0.6422.61, so 125.0.6422.60 is older by its last part and gives
  // state 1. A status of 500 does not matter when the body parses. A missing or false state, or
  // data that is absent or no object, is a failed check (4). Once state and data are accepted, a
  // version code that is missing or of the wrong type only means that nothing newer is known (1).
  // A state of 1 is accepted like true.
  const std::vector<Case> cases = {
      {"newer version", {}, 2, "Zelk浏览器有新版本，立即更新吧！"},
      {"same version", {"--version-code", test::kBrowserVersion}, 1, "当前版本：125.0.6422.61"},
      {"older version", {"--version-code", "125.0.6422.60"}, 1, "你的Zelk浏览器已经是最新版本"},
      {"size of 2 GB", {"--version-size", "2147483648"}, 2, "最新版本：126.0.0.1"},
      {"size as text",
       {"--version-size", "5000", "--version-size-as-text"},
       2,
       "最新版本：126.0.0.1"},
      {"error status, good body", {"--version-status", "500"}, 2, "当前版本：125.0.6422.61"},
      {"not JSON", {"--version-answer", "<html>busy</html>"}, 4, "检查新版本失败..."},
      {"bare number", {"--version-answer", "42"}, 4, "检查新版本失败..."},
      {"array", {"--version-answer", "[1,2]"}, 4, "检查新版本失败..."},
      {"no state",
       {"--version-answer", R"({"data":{"version_code":"126"}})"},
       4,
       "检查新版本失败..."},
      {"state false", {"--version-answer", R"({"state":false,"data":{}})"}, 4, "检查新版本失败..."},
      {"no data", {"--version-answer", R"({"state":true})"}, 4, "检查新版本失败..."},
      {"data of the wrong type",
       {"--version-answer", R"({"state":true,"data":"126"})"},
       4,
       "检查新版本失败..."},
      {"no version code",
       {"--version-answer", R"({"state":1,"data":{}})"},
       1,
       "你的Zelk浏览器已经是最新版本"},
      {"members of the wrong type",
       {"--version-answer",
        R"({"state":true,"data":{"version_code":126,"version_url":[],"version_size":{}}})"},
       1,
       "当前版本：125.0.6422.61"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startService(c.options);
    openAndCheck();
    ASSERT_TRUE(waitForType(c.type)) << "state " << view()->type();
    EXPECT_TRUE(VersionWindows::shows(window(), c.shown));
    // Drops the window so that the next case begins without the state this one reached.
    VersionWindows::reset();
  }
}

TEST_F(UpdateViewTest, NewVersionShowsVersionsNotesAndSize) {
  startService({"--version-size", "2147483648", "--version-desc", "修复若干问题"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  // 2147483648 is 2^31, one more than a signed 32-bit integer holds, so a narrower size anywhere
  // on the way would show here.
  EXPECT_EQ(view()->dmgSize(), 2147483648);
  EXPECT_EQ(view()->newVersion(), "126.0.0.1");
  for (const char* text :
       {"最新版本：126.0.0.1", "当前版本：125.0.6422.61", "进入官网", "在线帮助"}) {
    EXPECT_TRUE(VersionWindows::shows(window(), text)) << text;
  }
  EXPECT_NE(VersionWindows::control(window(), "立即更新"), nullptr);
  EXPECT_NE(VersionWindows::control(window(), "以后再说"), nullptr);
  // The version texts can be selected, and copying one gives the whole line, label included.
  for (const char* version : {"最新版本：126.0.0.1", "当前版本：125.0.6422.61"}) {
    EXPECT_EQ(VersionWindows::copyFrom(window(), version), version);
  }
}

TEST_F(UpdateViewTest, StalledServiceLeavesTheWindowChecking) {
  // The answer is held back for two minutes, far beyond the 1.5 seconds waited, so the check is
  // still pending when the state is read and when it is cancelled.
  startService({"--version-delay-ms", "120000"});
  openAndCheck();
  settle(1500);
  EXPECT_EQ(view()->type(), 3);
  EXPECT_TRUE(VersionWindows::shows(window(), "正在检查新版本..."));
  VersionWindows::click(window(), "取消");
  EXPECT_EQ(view()->type(), 0);
  EXPECT_FALSE(VersionWindows::isVisible(window()));
}

TEST_F(UpdateViewTest, HalfTheBytesShowFiftyPercent) {
  // The service sends 500 of 1000 bytes and then stalls, so the fraction rests at 0.5 and the 50%
  // text stays long enough to be polled.
  startService({"--installer-size", "1000", "--stall-after", "500"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  EXPECT_EQ(view()->type(), 5);
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return VersionWindows::shows(window(), "正在下载新版本(126.0.0.1)：50%"); },
      kDeadlineMs));
  EXPECT_FLOAT_EQ(view()->fprogress(), 0.5f);
  EXPECT_EQ(view()->dmgSize(), 1000);
  EXPECT_TRUE(VersionWindows::shows(window(), "正在更新Zelk浏览器..."));
}

// The version text is shown as the service wrote it, whatever it holds.
TEST_F(UpdateViewTest, AVersionHoldingPlaceholdersIsShownAsItIs) {
  startService({"--installer-size", "1000", "--stall-after", "500", "--version-code", "126.0.%1",
                "--installer-name", "ZelkBrowser.dmg"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  EXPECT_TRUE(platform::runMainLoopUntil(
      [&] { return VersionWindows::shows(window(), "正在下载新版本(126.0.%1)：50%"); },
      kDeadlineMs));
}

// Stopping discards the bytes; "重试" asks for the whole image again with a range from byte 0,
// and the finished image lies whole in the Downloads folder.
TEST_F(UpdateViewTest, StopAtSixtyPercentAndRetryRestartsFromTheFirstByte) {
  startService({"--installer-size", "400000", "--throttle", "200000"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return view()->fprogress() >= 0.6f; }, kDeadlineMs));
  VersionWindows::click(window(), "取消");
  EXPECT_EQ(view()->type(), 6);
  EXPECT_TRUE(VersionWindows::shows(window(), "更新中止"));
  EXPECT_TRUE(VersionWindows::shows(window(), "你取消了安装"));
  EXPECT_NE(VersionWindows::control(window(), "打开现有版本"), nullptr);
  ASSERT_NE(view()->downloadTask(), nullptr);
  EXPECT_TRUE(view()->downloadTask()->data().empty());
  // What was written goes with the stop.
  EXPECT_TRUE(platform::runMainLoopUntil(
      [&] { return entries(installerPath().parent_path()).empty(); }, kDeadlineMs));

  VersionWindows::click(window(), "重试");
  EXPECT_EQ(view()->type(), 5);
  // Counted from the first byte again: the fraction falls back below where it stopped.
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return view()->fprogress() < 0.6f; }, kDeadlineMs));
  ASSERT_TRUE(waitForType(7));
  EXPECT_TRUE(VersionWindows::shows(window(), "更新完成"));
  EXPECT_TRUE(VersionWindows::shows(window(), "已经下载完成，请点击\"立即安装\""));
  EXPECT_EQ(service_->rangesOf(kInstaller, 2), (std::vector<std::string>{"", "bytes=0-400000"}));

  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return !view()->dmgSavePath().empty(); }, kDeadlineMs));
  EXPECT_EQ(view()->dmgSavePath(), installerPath().string());
  platform::net::FetchRequest original;
  original.url = "https://127.0.0.1:" + std::to_string(service_->httpsPort()) + kInstaller;
  const auto expected = platform::net::fetch(original);
  ASSERT_TRUE(expected.arrived()) << expected.transport_error;
  EXPECT_TRUE(platform::readFile(installerPath().string()) == expected.body);
  EXPECT_EQ(expected.body.size(), 400000u);
  EXPECT_EQ(entries(installerPath().parent_path()), std::vector<std::string>{kInstallerName});
}

// Stopped before the server has answered, the image's size is unknown: "重试" fetches it whole
// instead of asking for a range that ends at a size of 0.
TEST_F(UpdateViewTest, RetryAfterAStopBeforeTheAnswerFetchesTheWholeImage) {
  startService({"--installer-size", "5000", "--fault", "stall-headers", "--fault-path",
                "/download/.*", "--faults-for", "1", "--stall-ms", "3000"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !service_->rangesOf(kInstaller).empty(); },
                                         kDeadlineMs));
  VersionWindows::click(window(), "取消");
  ASSERT_EQ(view()->type(), 6);
  VersionWindows::click(window(), "重试");
  ASSERT_TRUE(waitForType(7)) << "state " << view()->type();
  EXPECT_EQ(service_->rangesOf(kInstaller, 2), (std::vector<std::string>{"", ""}));
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return !view()->dmgSavePath().empty(); }, kDeadlineMs));
  EXPECT_EQ(platform::readFile(installerPath().string())->size(), 5000u);
}

// A progress report delivered just before "取消" has its update run after the click: the stopped
// window still says why it stopped.
TEST_F(UpdateViewTest, AReportOvertakenByTheStopLeavesTheStoppedLine) {
  startService({"--installer-size", "400000", "--throttle", "200000"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return view()->fprogress() > 0; }, kDeadlineMs));
  const DownloadTask::ProgressBlock report = view()->downloadTask()->getProgressBlock();
  ASSERT_TRUE(report);
  VersionWindows::click(window(), "取消");
  ASSERT_EQ(view()->type(), 6);
  report(300000);
  settle();
  EXPECT_TRUE(VersionWindows::shows(window(), "你取消了安装"));
  EXPECT_LT(view()->fprogress(), 0.75f);
}

// The image streams to disk as it comes: the process grows by no more than a bounded amount,
// however large the image.
TEST_F(UpdateViewTest, ALargeInstallerLeavesMemoryFlat) {
  constexpr size_t kSize = size_t{300} << 20;
  startService({"--installer-size", std::to_string(kSize)});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  [[maybe_unused]] const size_t before = statusBytes("VmRSS");
  // Resets the peak ("VmHWM") to what is resident now.
  std::ofstream("/proc/self/clear_refs") << "5";
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(waitForType(7, 180000));
#if !defined(__SANITIZE_ADDRESS__)  // its quarantine holds freed memory: the peak says nothing
  const size_t peak = statusBytes("VmHWM");
  EXPECT_LT(peak, before + (size_t{64} << 20))
      << "grew by " << (peak - before) / 1024 << " KiB while downloading " << kSize << " bytes";
#endif
  EXPECT_EQ(std::filesystem::file_size(installerPath()), kSize);
}

// A disk that fills up stops the download: nothing is offered, the earlier image stays whole
// and what was written is removed. On a real, small file system.
TEST_F(UpdateViewTest, AFullDiskStopsTheDownloadAndKeepsTheEarlierImage) {
  RUN_ON_A_PRIVATE_TMPFS(disk, size_t{2} << 20);
  platform::testing::ScopedEnvironment environment;
  environment.set("HOME", disk.folder());
  const std::filesystem::path downloads = std::filesystem::path(disk.folder()) / "Downloads";
  const std::string earlier(512 * 1024, 'e');
  std::filesystem::create_directories(downloads);
  ASSERT_TRUE(platform::writeFileAtomically((downloads / kInstallerName).string(), earlier));
  startService({"--installer-size", std::to_string(8 << 20)});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  platform::LogCapture log;
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(waitForType(6));
  EXPECT_TRUE(log.contains("No space left on device"));
  EXPECT_TRUE(view()->dmgSavePath().empty());
  EXPECT_EQ(VersionWindows::control(window(), "立即安装"), nullptr);
  EXPECT_TRUE(VersionWindows::shows(window(), "更新中止"));
  EXPECT_TRUE(platform::runMainLoopUntil(
      [&] { return entries(downloads) == std::vector<std::string>{kInstallerName}; }, kDeadlineMs));
  EXPECT_TRUE(platform::readFile((downloads / kInstallerName).string()) == earlier);
}

// Without an announced length the amount so far is shown, and the finished image is offered.
TEST_F(UpdateViewTest, AnAnswerWithoutLengthStillCompletes) {
  startService({"--installer-size", "300000", "--no-length", "--throttle", "200000"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  std::vector<std::string> progress_texts;
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] {
        // The condition also collects the progress texts at each poll, since they are replaced as
        // the download goes on. The throttle leaves time for some to be seen; repeats do no harm.
        for (const std::string& shown : VersionWindows::texts(window())) {
          if (shown.starts_with("正在下载新版本(")) {
            progress_texts.push_back(shown);
          }
        }
        return view()->type() == 7;
      },
      kDeadlineMs));
  EXPECT_EQ(platform::readFile(installerPath().string())->size(), 300000u);
  // Without this check the loop below would pass even if no progress text had been seen.
  ASSERT_FALSE(progress_texts.empty());
  for (const std::string& shown : progress_texts) {
    EXPECT_EQ(shown.find('%'), std::string::npos) << shown;  // an amount, never a fraction
  }
}

// The longest name a Linux file system takes is saved, and only a saved image is offered.
TEST_F(UpdateViewTest, TheLongestInstallerNameIsSaved) {
  const std::string name = std::string(251, 'z') + ".dmg";
  startService({"--installer-size", "2000", "--installer-name", name});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(waitForType(7));
  EXPECT_EQ(view()->dmgSavePath(), (home_.downloads() / name).string());
  EXPECT_TRUE(std::filesystem::exists(home_.downloads() / name));
}

TEST_F(UpdateViewTest, AnImageThatCannotBeSavedIsNotOffered) {
  std::ofstream(home_.downloads()) << "a file where the folder would be";
  startService({"--installer-size", "2000"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(waitForType(6));
  EXPECT_TRUE(view()->dmgSavePath().empty());
  EXPECT_EQ(VersionWindows::control(window(), "立即安装"), nullptr);
}

TEST_F(UpdateViewTest, ErrorPageIsNoInstaller) {
  startService({"--installer-status", "500"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !service_->rangesOf(kInstaller).empty(); },
                                         kDeadlineMs));
  settle();
  EXPECT_EQ(view()->type(), 5);
  EXPECT_TRUE(entries(installerPath().parent_path()).empty());
}

// A broken connection leaves the earlier image whole and removes what was written.
TEST_F(UpdateViewTest, BrokenConnectionLeavesTheDownloadWaiting) {
  std::filesystem::create_directories(installerPath().parent_path());
  ASSERT_TRUE(platform::writeFileAtomically(installerPath().string(), "the earlier image"));
  startService({"--installer-size", "100000", "--drop-after", "30000"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return view()->downloadTask() && view()->downloadTask()->connection() == nullptr; },
      kDeadlineMs));
  settle();
  EXPECT_EQ(view()->type(), 5);
  EXPECT_EQ(platform::readFile(installerPath().string()), "the earlier image");
  EXPECT_EQ(entries(installerPath().parent_path()), std::vector<std::string>{kInstallerName});
  // The user can still stop and start again.
  VersionWindows::click(window(), "取消");
  EXPECT_EQ(view()->type(), 6);
}

TEST_F(UpdateViewTest, EmptyInstallerAddressStartsNoDownload) {
  // The version code alone makes this a newer version, so the window reaches state 2 and offers
  // the update despite the empty address.
  startService({"--version-answer",
                R"({"state":true,"data":{"version_code":"126.0.0.1","version_url":""}})"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  const DownloadTask* before = view()->downloadTask();  // an earlier test's, if any
  VersionWindows::click(window(), "立即更新");
  settle();
  EXPECT_EQ(view()->type(), 5);
  EXPECT_EQ(view()->downloadTask(), before) << "a download was made for no address";
  // Looks at the service's side as well: no request may have a download path. Events without a
  // request member count as an empty text and pass.
  for (const auto& event : service_->events()) {
    EXPECT_FALSE(event.value("request", "").starts_with("/download")) << event.dump();
  }
}

// An address whose name is refused saves nothing, so nothing is offered for installing.
TEST_F(UpdateViewTest, AnInstallerWithoutAUsableNameIsNotOffered) {
  startService({"--installer-size", "1000", "--installer-name", "%2E%2E"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  platform::LogCapture log;
  VersionWindows::click(window(), "立即更新");
  ASSERT_TRUE(waitForType(6));
  EXPECT_TRUE(log.contains("has no usable file name; nothing saved"));
  EXPECT_TRUE(view()->dmgSavePath().empty());
  EXPECT_FALSE(std::filesystem::exists(home_.downloads()));
  EXPECT_EQ(VersionWindows::control(window(), "立即安装"), nullptr);
}

TEST_F(UpdateViewTest, EscapeHidesTheWindowWhileTheDownloadGoesOn) {
  startService({"--installer-size", "200000", "--throttle", "200000"});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "立即更新");
  // Waits for the first bytes, so that Escape meets a running transfer.
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return view()->fprogress() > 0; }, kDeadlineMs));
  VersionWindows::pressEscape(window());
  EXPECT_FALSE(VersionWindows::isVisible(window()));
  EXPECT_EQ(view()->type(), 5);
  ASSERT_TRUE(waitForType(7));
  VersionWindows::show(R"({"has_new_version":true})");
  EXPECT_TRUE(VersionWindows::isVisible(window()));
  EXPECT_EQ(view()->type(), 7);
  // The one call comes from the first show in openAndCheck(); showing the window in state 7 adds
  // none.
  EXPECT_EQ(HostCalls::calls().size(), 1u);  // no new check
}

TEST_F(UpdateViewTest, LinksAskTheHostAndCloseKeepingTheState) {
  startService({});
  openAndCheck();
  ASSERT_TRUE(waitForType(2));
  VersionWindows::click(window(), "进入官网");
  EXPECT_FALSE(VersionWindows::isVisible(window()));
  // The link has hidden the window, so it is shown again before the next click. As the state is
  // still 2, this asks the host for nothing.
  VersionWindows::show(R"({"has_new_version":true})");
  VersionWindows::click(window(), "在线帮助");
  EXPECT_EQ(view()->type(), 2);
  // In order, "1" comes from the first show, "2" from the website link and "3" from the help link.
  EXPECT_EQ(HostCalls::calls(),
            (std::vector<std::pair<int, std::string>>{{32, "1"}, {32, "2"}, {32, "3"}}));
}

// "以后再说" and "确定" close the window like its close button: the next show checks again.
TEST_F(UpdateViewTest, DismissingButtonsResetTheWindow) {
  struct Case {
    std::vector<std::string> options;
    int type;
    const char* button;
  };
  // The window is not reset between rounds. From the second round on, openAndCheck() therefore
  // proves that a dismissed window goes from 0 back to 3 when shown.
  for (const Case& c :
       {Case{{}, 2, "以后再说"}, Case{{"--version-code", test::kBrowserVersion}, 1, "确定"},
        Case{{"--version-answer", "x"}, 4, "取消"}}) {
    SCOPED_TRACE(c.button);
    startService(c.options);
    openAndCheck();
    ASSERT_TRUE(waitForType(c.type));
    VersionWindows::click(window(), c.button);
    EXPECT_FALSE(VersionWindows::isVisible(window()));
    EXPECT_EQ(view()->type(), 0);
    // Empties the record of host calls, which would otherwise carry over into the next round.
    HostCalls::calls().clear();
  }
}

}  // namespace
}  // namespace trellis
