// The update flow as the host drives it: trellis-host loads the library, the test types host
// commands and reads the host's output lines, the local service plays the maker's web service.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "tests/support/child_process.h"
#include "tests/support/host_session.h"
#include "tests/support/service_process.h"

namespace {

using Json = nlohmann::json;
using test_support::HostSession;
using namespace std::chrono_literals;

constexpr auto kDeadline = 30s;
constexpr const char* kUpdateTitle = "在线更新";
constexpr const char* kInstaller = "/download/ZelkBrowser_126.0.0.1.dmg";

class UpdateFlowTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(testing::TempDir()) /
            ("update-flow-" + std::to_string(::getpid()) + "-" + std::to_string(++run_));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "tls");
  }
  void TearDown() override {
    host_.reset();
    service_.reset();
  }

  void start(std::vector<std::string> service_options) {
    service_ =
        std::make_unique<test_support::ServiceProcess>(service_options, (root_ / "tls").string());
    ASSERT_TRUE(service_->ready());
    host_ = std::make_unique<HostSession>(
        root_, Json{{"kTlsCaFile", service_->caFile()}, {"kTransferIdleTimeout", 3}});
  }

  // Type 16 with a new version, then the host's answer to the request for the address.
  void openUpdateWindow() {
    host_->send(R"(showWindow 16 '{}' '{"has_new_version":true}')");
    ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "正在检查新版本..."));
    host_->send("setVersionUpdateUrl " + service_->url("/browser/version_info"));
  }

  std::filesystem::path root_;
  std::unique_ptr<test_support::ServiceProcess> service_;
  std::unique_ptr<HostSession> host_;
  static inline int run_ = 0;
};

TEST_F(UpdateFlowTest, NoNewVersionOpensTheAboutWindow) {
  start({});
  host_->send(R"(showWindow 16 '{}' '{"has_new_version":false}')");
  ASSERT_TRUE(host_->waitToShow("关于", "版本：125.0.6422.61"));
  EXPECT_EQ(host_->windowTitles(), std::vector<std::string>{"关于"});
  EXPECT_TRUE(host_->shows("关于", "125.0"));
  EXPECT_TRUE(host_->callbacks().empty());
}

TEST_F(UpdateFlowTest, NewVersionAsksTheHostForTheAddressOnce) {
  start({});
  host_->send(R"(showWindow 16 '{}' '{"has_new_version":true}')");
  ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "正在检查新版本..."));
  host_->send(R"(showWindow 16 '{}' '{"has_new_version":true}')");
  host_->call("windows", "windows");  // the second request has been handled
  EXPECT_EQ(host_->callbacks(), (std::vector<std::pair<int, std::string>>{{32, "1"}}));
}

// In a fresh host, an address given before any update window exists is not kept: the window
// that opens later asks for its own and checks nothing until it gets it.
TEST_F(UpdateFlowTest, AddressBeforeAnyWindowIsDropped) {
  start({});
  host_->send("setVersionUpdateUrl " + service_->url("/browser/version_info"));
  ASSERT_TRUE(host_->waitForLog("setVersionUpdateUrl url is"));
  host_->send(R"(showWindow 16 '{}' '{"has_new_version":true}')");
  ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "正在检查新版本..."));
  // Time enough for a window that kept the address to ask the service and show its answer.
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(host_->callbacks(), (std::vector<std::pair<int, std::string>>{{32, "1"}}));
  EXPECT_TRUE(service_->rangesOf("/browser/version_info").empty());
  EXPECT_TRUE(host_->shows(kUpdateTitle, "正在检查新版本..."));
}

TEST_F(UpdateFlowTest, SameVersionIsUpToDate) {
  start({"--version-code", "125.0.6422.61"});
  openUpdateWindow();
  ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "你的Zelk浏览器已经是最新版本"));
  EXPECT_TRUE(host_->shows(kUpdateTitle, "当前版本：125.0.6422.61"));
  EXPECT_TRUE(host_->shows(kUpdateTitle, "确定"));
}

TEST_F(UpdateFlowTest, BadAnswersFailTheCheckAndAStallKeepsIt) {
  struct Case {
    std::vector<std::string> options;
    const char* headline;
  };
  for (const Case& c : {Case{{"--version-answer", "not json"}, "检查新版本失败..."},
                        Case{{"--version-answer", R"({"state":false})"}, "检查新版本失败..."},
                        Case{{"--version-delay-ms", "600000"}, "正在检查新版本..."}}) {
    SCOPED_TRACE(c.options.back());
    start(c.options);
    openUpdateWindow();
    ASSERT_TRUE(host_->waitToShow(kUpdateTitle, c.headline));
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(host_->shows(kUpdateTitle, c.headline));
    host_.reset();
    service_.reset();
  }
}

TEST_F(UpdateFlowTest, HalfTheInstallerShowsFiftyPercent) {
  start({"--installer-size", "1000", "--stall-after", "500"});
  openUpdateWindow();
  ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "立即更新"));
  ASSERT_TRUE(host_->click(kUpdateTitle, "立即更新"));
  EXPECT_TRUE(host_->waitToShow(kUpdateTitle, "正在下载新版本(126.0.0.1)：50%"));
}

// The whole flow: download, stop at 60 %, retry from byte 0, install. The installer lies whole
// in the desktop's download folder, both preferences are written and the host is asked to quit
// (SIGTERM), which it answers with its own orderly shutdown. The first
// response stalls at 60 % so the percentage holds however slowly the machine polls.
TEST_F(UpdateFlowTest, StopRetryAndInstallEndTheHost) {
  start({"--installer-size", "400000", "--stall-after", "240000", "--faults-for", "1"});
  openUpdateWindow();
  ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "立即更新"));
  ASSERT_TRUE(host_->click(kUpdateTitle, "立即更新"));
  ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "正在下载新版本(126.0.0.1)：60%"));
  ASSERT_TRUE(host_->click(kUpdateTitle, "取消"));
  EXPECT_TRUE(host_->shows(kUpdateTitle, "你取消了安装"));
  ASSERT_TRUE(host_->click(kUpdateTitle, "重试"));
  ASSERT_TRUE(host_->waitToShow(kUpdateTitle, "已经下载完成，请点击\"立即安装\""));
  EXPECT_EQ(service_->rangesOf(kInstaller, 2), (std::vector<std::string>{"", "bytes=0-400000"}));

  // The window knows the image once it is written.
  const auto installer = host_->home() / "下载" / "ZelkBrowser_126.0.0.1.dmg";
  ASSERT_TRUE(host_->waitForLog("strpath: " + installer.string()));
  ASSERT_TRUE(std::filesystem::exists(installer));
  EXPECT_EQ(std::filesystem::file_size(installer), 400000u);

  // The host ends while it clicks: no answer to wait for, only its exit.
  host_->send(std::string("click ") + kUpdateTitle + " 立即安装");
  EXPECT_EQ(host_->process().waitForExit(kDeadline), 0);
  EXPECT_TRUE(host_->waitForLog(R"({"host":"terminating","signal":"SIGTERM"})"));
  EXPECT_TRUE(host_->waitForLog("[ui] no Qt event loop runs: asking the host to quit (SIGTERM)"));

  const auto preferences = platform::readFile((host_->config() / "ZelkBrowser.conf").string());
  ASSERT_TRUE(preferences) << "no preferences file";
  EXPECT_NE(preferences->find("DmgSavePath=" + installer.string()), std::string::npos)
      << *preferences;
  EXPECT_NE(preferences->find("IsUpgrading=true"), std::string::npos) << *preferences;
}

}  // namespace
