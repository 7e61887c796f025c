#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/named_connection.h"
#include "platform/ipc/session_bus_names.h"
#include "trellis/bridges/capture_controller.h"
#include "trellis/core/controller.h"

namespace trellis {
namespace {

namespace fs = std::filesystem;

// A missing file reads as empty, so callers can poll for text before the tool has written any.
std::string readAll(const fs::path& path) {
  return platform::readFile(path.string()).value_or(std::string());
}

struct CallbackRecord {
  int32_t command = 0;
  std::string data;
};
// Global because the host callback is a plain function that gets no pointer to the fixture. The
// controller calls it on the main thread, where the tests read the list, so there is no lock.
std::vector<CallbackRecord> callbacks;

int recordCallback(int32_t command, const char* data, int32_t length, void*) {
  callbacks.push_back({command, std::string(data, static_cast<size_t>(length))});
  return 0;
}

// The capture tool stand-in beside a resource bundle of the test's own, behind a wrapper that
// records the tool's pid and what it prints. The tool grabs the real X screen.
class CaptureControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    callbacks.clear();
    folder_ = fs::temp_directory_path() / ("capture-test-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "shots");
    const char* bundle = std::getenv("TRELLIS_RESOURCES");
    const char* build = std::getenv("TRELLIS_BUILD_DIR");
    ASSERT_TRUE(bundle && build);
    // The tool is looked up beside the bundle, so linking the bundle here makes the wrapper below
    // the program that gets launched.
    fs::create_directory_symlink(bundle, folder_ / "TrellisResources.bundle");
    std::ofstream wrapper(folder_ / "Clipster");
    // exec keeps the shell's process id, so the number written by echo $$ is that of the tool
    // itself and can be signalled later.
    wrapper << "#!/bin/sh\n"
            << "echo $$ > '" << (folder_ / "tool.pid").string() << "'\n"
            << "exec '" << build << "/tools/peers/clipster/Clipster' --out '"
            << (folder_ / "shots").string() << "' --area 10,20,200,100 >>'"
            << (folder_ / "tool.log").string() << "' 2>&1\n";
    // The script must be complete and closed before it is run; Linux refuses to execute a file
    // that is open for writing.
    wrapper.close();
    fs::permissions(folder_ / "Clipster", fs::perms::owner_all);

    const std::string path = (folder_ / "TrellisResources.bundle").string();
    Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + path + R"("})");
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] {
          GlobalInfo* info = Controller::getInstance().global_info_();
          return info && info->resource_bundle_path_() == path;
        },
        5000));
    controller_ = std::make_unique<CaptureController>();
  }

  void TearDown() override {
    if (HasFailure()) {
      for (const std::string& line : log_.lines()) {
        std::fprintf(stderr, "log: %s\n", line.c_str());
      }
      std::fprintf(stderr, "tool: %s\n", readAll(folder_ / "tool.log").c_str());
    }
    controller_.reset();  // joins the connection thread; no watchdog restarts the tool after
    stopTool();
    // The alerts have no parent, so one left open would be counted by a later test.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget)) {
        delete widget;
      }
    }
    fs::remove_all(folder_);
  }

  void stopTool() {
    const int pid = std::atoi(readAll(folder_ / "tool.pid").c_str());
    fs::remove(folder_ / "tool.pid");
    // Without a pid file atoi gives 0, and kill with 0 would signal the test's own process group.
    // Waiting for the name to go keeps the next launch from taking the old tool for a running one.
    if (pid > 0 && kill(pid, SIGTERM) == 0) {
      platform::runMainLoopUntil(
          [] { return !platform::SessionBusNames::hasOwner(CaptureController::kToolIdentifier); },
          5000);
    }
  }

  // The tool's log line for a call it received, e.g. requestInitCaptureInfoAck with settings.
  bool toolReceived(const std::string& fragment, int timeout_ms = 8000) {
    return platform::runMainLoopUntil(
        [&] { return readAll(folder_ / "tool.log").find(fragment) != std::string::npos; },
        timeout_ms);
  }

  void startAndWaitForTheTool() {
    controller_->initCapture(&recordCallback);
    // The tool logs this call only after it was launched, the connection was published and the
    // settings were sent, so one line proves the whole start.
    ASSERT_TRUE(toolReceived(R"("call":"requestInitCaptureInfoAck")"));
  }

  fs::path folder_;
  std::unique_ptr<CaptureController> controller_;
  platform::LogCapture log_;
};

TEST_F(CaptureControllerTest, StartLaunchesTheToolPublishesTheConnectionAndSendsTheSettings) {
  controller_->updateCaptureSetting(
      R"({"kSaveOriginRetain":true,"kSaveDefaultPath":"/home/u/截图"})");
  startAndWaitForTheTool();
  EXPECT_TRUE(toolReceived(
      R"("dictionary":{"kSaveDefaultPath":"/home/u/截图","kSaveOriginRetain":true,"kSaveToDeskDefault":false})"));
  EXPECT_TRUE(log_.contains("[CaptureController]launch capture app succuss !"));
  EXPECT_TRUE(platform::SessionBusNames::hasOwner(CaptureController::kServerName));

  // One key changes one field; the next message carries the others as they were.
  controller_->updateCaptureSetting(R"({"kSaveToDeskDefault":true,"kSaveOriginRetain":"yes"})");
  EXPECT_TRUE(toolReceived(
      R"("dictionary":{"kSaveDefaultPath":"/home/u/截图","kSaveOriginRetain":true,"kSaveToDeskDefault":true})"));
}

TEST_F(CaptureControllerTest, CapturesReturnRealScreenshotsOfTheAskedSize) {
  startAndWaitForTheTool();
  controller_->showCaptureWindow(true);
  ASSERT_TRUE(platform::runMainLoopUntil([] { return !callbacks.empty(); }, 8000));
  EXPECT_EQ(callbacks[0].command, 6);
  QImage area(QString::fromStdString(callbacks[0].data));
  // The wrapper's --area 10,20,200,100 fixes this size in its last two numbers.
  EXPECT_EQ(area.size(), QSize(200, 100)) << callbacks[0].data;

  // The tool asking for a capture without "isOnlyInit" gets a full-screen one.
  ASSERT_TRUE(platform::NamedConnection::callRootObject(CaptureController::kServerName,
                                                        "requestInitCaptureInfo"));
  ASSERT_TRUE(platform::runMainLoopUntil([] { return callbacks.size() == 2; }, 8000));
  EXPECT_TRUE(toolReceived(R"("dictionary":{"kIsAreaCapture":false})"));
  // A full-screen shot has the size of the X screen, so the test needs one of 1920 by 1080.
  EXPECT_EQ(QImage(QString::fromStdString(callbacks[1].data)).size(), QSize(1920, 1080));
}

TEST_F(CaptureControllerTest, AHotKeyConflictIsShownOnce) {
  startAndWaitForTheTool();
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(platform::NamedConnection::callRootObject(CaptureController::kServerName,
                                                          "failToResignHotKey"));
  }
  // The reports are handled later on the main thread, so the boxes are counted only after all
  // three have been.
  ASSERT_TRUE(
      platform::runMainLoopUntil([&] { return controller_->numberOffailToRegister() == 3; }, 5000));
  int alerts = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
      ++alerts;
      EXPECT_EQ(box->text(), QString::fromUtf8(CaptureController::kHotKeyWarning));
    }
  }
  EXPECT_EQ(alerts, 1);
}

TEST_F(CaptureControllerTest, AQuitToolIsStartedAgainAndGetsTheSettings) {
  startAndWaitForTheTool();
  stopTool();
  // The old log already holds the awaited line and would end the wait below at once.
  fs::remove(folder_ / "tool.log");
  // The time-out is 6000 + 5000 = 11000 ms: up to one watchdog period, then the one-second load
  // and send delays, with room for the start.
  EXPECT_TRUE(toolReceived(R"("call":"requestInitCaptureInfoAck")",
                           static_cast<int>(CaptureController::kWatchdogSeconds * 1000) + 5000));
}

TEST_F(CaptureControllerTest, CloseEndsTheConnectionButNotTheTool) {
  startAndWaitForTheTool();
  controller_->closeCaptureWindow();
  // On the main thread the close runs at once and joins the connection thread, so its effects can
  // be checked without running the main loop.
  EXPECT_FALSE(platform::SessionBusNames::hasOwner(CaptureController::kServerName));
  EXPECT_TRUE(log_.contains("browser-capture-server-: createNewConnectionThread: stop"));
  EXPECT_TRUE(platform::SessionBusNames::hasOwner(CaptureController::kToolIdentifier));
  // A capture now has no connection to ask through.
  log_.clear();
  controller_->showCaptureWindow(false);
  EXPECT_TRUE(log_.contains("beginScreenCapture failed!"));
}

// Before the host names its bundle, a program of the tool's name in the working folder is not
// started.
TEST_F(CaptureControllerTest, NoToolIsStartedFromTheWorkingFolderBeforeTheBundleIsKnown) {
  Controller::getInstance().OnInit(R"({"resource_bundle_path":""})");
  ASSERT_TRUE(platform::runMainLoopUntil(
      [] { return Controller::getInstance().global_info_()->resource_bundle_path_().empty(); },
      5000));
  const fs::path previous = fs::current_path();
  fs::current_path(folder_);  // holds a "Clipster" that would record its start
  controller_->initCapture(&recordCallback);
  const bool failed = platform::runMainLoopUntil(
      [&] { return log_.contains("[CaptureController]launch capture app failed !"); }, 8000);
  // The working folder belongs to the whole process and TearDown deletes this one, so it is put
  // back before the checks.
  fs::current_path(previous);
  EXPECT_TRUE(failed);
  // The wrapper writes tool.pid before anything else, so its absence shows that it never ran.
  EXPECT_FALSE(fs::exists(folder_ / "tool.pid"));
}

}  // namespace
}  // namespace trellis
