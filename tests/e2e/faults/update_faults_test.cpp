// The update window against a hostile service: every fault of the version check and of the
// installer download ends in the window's documented state, in bounded time, with a log line,
// and an installer saved by an earlier run stays whole beside no half file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "tests/e2e/faults/fault_table.h"
#include "tests/support/nginx_server.h"
#include "tools/service/tls_identity.h"
#include "trellis/update/download_task.h"
#include "trellis/update/test_support/fresh_home.h"
#include "trellis/update/test_support/version_windows.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;
using faults::Arrival;
using test::kDeadlineMs;
using test::VersionWindows;

constexpr const char* kVersionPath = "/browser/version_info";
constexpr const char* kInstallerName = "ZelkBrowser_126.0.0.1.dmg";

void settle(int ms = 300) {
  platform::runMainLoopUntil([] { return false; }, ms);
}

// The update window of a user whose home is a fresh folder, against the faulty service.
class UpdateWindowFaults : public testing::Test {
 protected:
  void SetUp() override { VersionWindows::useBrowserVersion(test::kBrowserVersion); }
  void TearDown() override { VersionWindows::reset(); }

  // Opens the update window and answers its request for the version address (over HTTPS).
  void openAndCheck() {
    VersionWindows::show(R"({"has_new_version":true})");
    ASSERT_EQ(view()->type(), 3);
    VersionController::getInstance().setVersionUpdateUrl(versionUrl());
  }

  std::string versionUrl() const { return faults::secureUrl(*service_, kVersionPath); }
  bool waitForType(int type) {
    return platform::runMainLoopUntil([&] { return view()->type() == type; }, kDeadlineMs);
  }
  // The failed transfer's log line names its address, and the reason when one is given.
  static bool waitForFailureOf(const platform::LogCapture& log,
                               const std::string& url_part,
                               const char* reason = nullptr) {
    const std::string failed = std::string(" failed: ") + (reason ? reason : "");
    return platform::runMainLoopUntil(
        [&] {
          for (const std::string& line : log.lines()) {
            if (line.starts_with("[DownloadTask] transfer of ") &&
                line.find(url_part) != std::string::npos && line.find(failed) != line.npos) {
              return true;
            }
          }
          return false;
        },
        kDeadlineMs);
  }

  static UpdateView* view() { return VersionWindows::updateView(); }
  static QWidget* window() { return VersionWindows::updateWindow(); }

  const test::FreshHome home_{"faults-home"};
  std::unique_ptr<test_support::ServiceProcess> service_;
};

class VersionCheckFaults : public UpdateWindowFaults {};

// An answer that arrives but is no version information fails the check (state 4); a transfer
// that fails leaves the window checking, as every silent failure of the check does, and the
// user can still cancel it.
TEST_F(VersionCheckFaults, EveryFaultEndsInTheDocumentedState) {
  for (const faults::Fault& fault : faults::allFaults()) {
    SCOPED_TRACE(fault.kind);
    service_ = faults::startFaultyService(fault, kVersionPath);
    ASSERT_TRUE(service_->ready());
    platform::LogCapture log;
    openAndCheck();
    if (fault.arrival == Arrival::kWrongContent) {
      ASSERT_TRUE(waitForType(4)) << "state " << view()->type();
      EXPECT_TRUE(VersionWindows::shows(window(), "检查新版本失败..."));
      EXPECT_TRUE(log.contains("Dorv：[Version] 获取检测版本更新信息失败"));
    } else {
      ASSERT_TRUE(waitForFailureOf(log, versionUrl(), fault.reason)) << "the check never ended";
      settle();
      EXPECT_EQ(view()->type(), 3);
      EXPECT_TRUE(VersionWindows::shows(window(), "正在检查新版本..."));
      VersionWindows::click(window(), "取消");
      EXPECT_EQ(view()->type(), 0);
      EXPECT_FALSE(VersionWindows::isVisible(window()));
    }
    EXPECT_TRUE(faults::faultsSent(*service_));
    VersionWindows::reset();
  }
}

// An installer saved before lies in the Downloads folder while each fault hits the next download.
class InstallerFaults : public UpdateWindowFaults {
 protected:
  void SetUp() override {
    UpdateWindowFaults::SetUp();
    fs::create_directories(downloads());
    ASSERT_TRUE(platform::writeFileAtomically(savedInstaller().string(), kEarlierImage));
  }

  fs::path downloads() const { return home_.downloads(); }
  fs::path savedInstaller() const { return downloads() / kInstallerName; }
  std::set<std::string> downloadsContent() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(downloads())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static constexpr const char* kEarlierImage = "the image an earlier download saved";
};

// An answer that is no installer (another length than announced) stops the download (state 6,
// "重试"); a failed transfer leaves it waiting (state 5) for the user to stop it. Either way
// nothing is written: the earlier image is intact and no partial file is left beside it.
TEST_F(InstallerFaults, EveryFaultLeavesNoHalfFileAndTheEarlierImageWhole) {
  for (const faults::Fault& fault : faults::allFaults()) {
    SCOPED_TRACE(fault.kind);
    service_ = faults::startFaultyService(fault, "/download/.*", {"--installer-size", "200000"});
    ASSERT_TRUE(service_->ready());
    openAndCheck();
    ASSERT_TRUE(waitForType(2));
    platform::LogCapture log;
    VersionWindows::click(window(), "立即更新");
    EXPECT_EQ(view()->type(), 5);
    if (fault.arrival == Arrival::kWrongContent) {
      ASSERT_TRUE(waitForType(6)) << "state " << view()->type();
      EXPECT_TRUE(log.contains("not the announced 200000 bytes; nothing saved"));
      EXPECT_TRUE(VersionWindows::shows(window(), "更新中止"));
    } else {
      ASSERT_TRUE(waitForFailureOf(log, std::string("/download/") + kInstallerName, fault.reason))
          << "the download never ended";
      settle();
      EXPECT_EQ(view()->type(), 5);
      VersionWindows::click(window(), "取消");
      EXPECT_EQ(view()->type(), 6);
    }
    EXPECT_EQ(VersionWindows::control(window(), "立即安装"), nullptr);
    EXPECT_TRUE(view()->dmgSavePath().empty());
    EXPECT_EQ(downloadsContent(), std::set<std::string>{kInstallerName});
    EXPECT_EQ(platform::readFile(savedInstaller().string()), std::string(kEarlierImage));
    EXPECT_TRUE(faults::faultsSent(*service_));
    VersionWindows::reset();
  }
}

// The same faults from a real web server: nginx over HTTPS (with the service's certificate, which
// the settings trust) redirecting in a circle, or from HTTPS down to plain HTTP, where the image
// itself lies.
TEST_F(InstallerFaults, ARealServersRedirectFaultsLeaveNoHalfFile) {
  ASSERT_TRUE(fs::exists(test_support::NginxServer::kProgram)) << "nginx-light is not installed";
  const std::string image(200000, 'i');
  test_support::NginxServer plain((home_.path() / "nginx-plain").string());
  ASSERT_TRUE(platform::writeFileAtomically(plain.root() + "/" + kInstallerName, image));
  ASSERT_TRUE(plain.start());
  struct Case {
    const char* name;
    std::string directives;
  };
  const Case cases[] = {
      {"redirect loop", std::string("    location = /") + kInstallerName + " { return 302 /b/" +
                            kInstallerName + "; }\n    location = /b/" + kInstallerName +
                            " { return 302 /" + kInstallerName + "; }\n"},
      {"redirect to http", std::string("    location = /") + kInstallerName + " { return 302 " +
                               plain.url(std::string("/") + kInstallerName) + "; }\n"},
  };
  // A certificate where the settings look for the one they trust.
  const auto identity = createSelfSignedIdentity(std::getenv("FAULTS_TLS_DIR"));
  ASSERT_TRUE(identity);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::NginxServer nginx(
        (home_.path() / ("nginx-" + std::to_string(&c - cases))).string(), c.directives,
        identity->certificate_path, identity->key_path);
    ASSERT_TRUE(nginx.start());
    const std::string answer =
        R"({"state":true,"data":{"version_code":"126.0.0.1","version_url":")" +
        nginx.url(std::string("/") + kInstallerName) + R"(","version_size":200000}})";
    service_ = std::make_unique<test_support::ServiceProcess>(
        std::vector<std::string>{"--version-answer", answer});
    ASSERT_TRUE(service_->ready());
    VersionWindows::show(R"({"has_new_version":true})");
    VersionController::getInstance().setVersionUpdateUrl(service_->url(kVersionPath));
    ASSERT_TRUE(waitForType(2));
    platform::LogCapture log;
    VersionWindows::click(window(), "立即更新");
    ASSERT_TRUE(waitForFailureOf(log, nginx.url("/"))) << "the download never ended";
    settle();
    EXPECT_EQ(view()->type(), 5);
    EXPECT_EQ(downloadsContent(), std::set<std::string>{kInstallerName});
    EXPECT_EQ(platform::readFile(savedInstaller().string()), std::string(kEarlierImage));
    EXPECT_NE(nginx.accessLog().find(std::string("/") + kInstallerName + " [-] 302"),
              std::string::npos)
        << nginx.accessLog();
    VersionWindows::reset();
  }
}

}  // namespace
}  // namespace trellis
