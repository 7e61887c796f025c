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
#include "tests/support/service_process.h"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr auto kDeadline = 30s;
constexpr const char* kUpdateTitle = "在线更新";
constexpr const char* kInstaller = "/download/ZelkBrowser_126.0.0.1.dmg";

std::string buildDir() {
  const char* dir = std::getenv("TRELLIS_BUILD_DIR");
  return dir ? dir : ".";
}

// One trellis-host with a home, a configuration folder and settings of its own; its output lines
// and log lines are read together.
class HostSession {
 public:
  HostSession(const std::filesystem::path& root, const std::string& ca_file) : root_(root) {
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "config");
    // A Chinese desktop names its download folder in the user's language.
    std::ofstream(root_ / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n";
    const Json settings = {{"kTlsCaFile", ca_file}, {"kTransferIdleTimeout", 3}};
    std::ofstream(root_ / "settings.json") << settings.dump();
    host_ = std::make_unique<test_support::ChildProcess>(
        buildDir() + "/tools/host/trellis-host", std::vector<std::string>{"--libdir", buildDir()},
        std::vector<std::string>{"HOME=" + (root_ / "home").string(),
                                 "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                                 "TRELLIS_SETTINGS=" + (root_ / "settings.json").string(),
                                 "QT_QPA_PLATFORM=offscreen", "TRELLIS_LOG=stderr"},
        true);
    send(R"(OnInit '{"resource_bundle_path":"$BUNDLE","browser_version":"125.0.6422.61"}')");
  }

  void send(const std::string& line) { host_->writeLine(line); }

  // Sends a host command and returns the result it printed.
  Json call(const std::string& line, const std::string& function) {
    const size_t from = host_->lineCount();
    send(line);
    const std::string printed = host_->waitForLine(
        [&](const std::string& l) {
          const Json j = Json::parse(l, nullptr, false);
          return j.is_object() && j.value("function", "") == function;
        },
        kDeadline, from);
    const Json parsed = Json::parse(printed, nullptr, false);
    return parsed.is_object() ? parsed["result"] : Json();
  }

  // The texts of the visible controls of the window with this title.
  std::vector<std::string> texts(const std::string& title) {
    std::vector<std::string> names;
    for (const Json& widget : call("widgets " + title, "widgets")) {
      if (!widget.value("name", "").empty()) {
        names.push_back(widget["name"]);
      }
    }
    return names;
  }
  bool shows(const std::string& title, const std::string& text) {
    for (const auto& shown : texts(title)) {
      if (shown == text) {
        return true;
      }
    }
    return false;
  }
  // Polls the window until it shows `text`.
  bool waitToShow(const std::string& title, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      if (shows(title, text)) {
        return true;
      }
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  std::vector<std::string> windowTitles() {
    std::vector<std::string> titles;
    for (const Json& window : call("windows", "windows")) {
      titles.push_back(window.value("title", ""));
    }
    return titles;
  }
  bool click(const std::string& title, const std::string& control) {
    const Json result = call("click " + title + " " + control, "click");
    return result.is_object() && result.value("clicked", false);
  }

  // The host's callback lines so far, as (command, data).
  std::vector<std::pair<int, std::string>> callbacks() const {
    std::vector<std::pair<int, std::string>> found;
    for (const auto& line : host_->lines()) {
      const Json j = Json::parse(line, nullptr, false);
      if (j.is_object() && j.contains("command")) {
        found.emplace_back(j.value("command", 0), j.value("data", ""));
      }
    }
    return found;
  }

  // Waits for a log line holding `fragment`.
  bool waitForLog(const std::string& fragment) {
    return !host_
                ->waitForLine(
                    [&](const std::string& l) { return l.find(fragment) != std::string::npos; },
                    kDeadline)
                .empty();
  }

  test_support::ChildProcess& process() { return *host_; }
  std::filesystem::path home() const { return root_ / "home"; }
  std::filesystem::path config() const { return root_ / "config"; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<test_support::ChildProcess> host_;
};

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
    host_ = std::make_unique<HostSession>(root_, service_->caFile());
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
