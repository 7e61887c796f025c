/*
 * Drives the two result windows as a host and a user would: a test passes JSON to a controller,
 * moves a virtual clock forward, clicks or presses keys, then checks the visible texts, the
 * picture, the timer and the commands recorded for the host. The fixture reuses its controller
 * within a test, so a second show refills the same view. The last test goes through the
 * process-wide OfflineManager instead and does not use the virtual clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/log_capture.h"
#include "platform/ui/test_support/virtual_time.h"
#include "trellis/dialogs/offline/offline_manager.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

using test::BrowserDialogDriver;
using Calls = BrowserDialogDriver::Calls;

// The two result windows on a clock of the test's own: each test makes its own controllers,
// which go before the clock does.
class ResultViewsTest : public testing::Test {
 protected:
  // Once is enough for the suite, because the bundle path is kept by the process-wide Controller.
  static void SetUpTestSuite() { BrowserDialogDriver::useBundle(); }
  // The recorded calls are static and would otherwise carry over into the next test.
  void TearDown() override { BrowserDialogDriver::calls().clear(); }

  void showNote(const std::string& extra_param) {
    if (!note_) {
      note_ = BaseWndController::create<NoteResultWndController>();
    }
    const WndParam none{};
    note_->show(&none, extra_param, &BrowserDialogDriver::record, nullptr);
  }
  void showOffline(const std::string& extra_param) {
    if (!offline_) {
      offline_ = BaseWndController::create<OfflineResultWndController>();
    }
    const WndParam none{};
    offline_->show(&none, extra_param, &BrowserDialogDriver::record, nullptr);
  }
  QWidget* note() const { return note_->dialogWindow(); }
  NoteResultView* noteView() const { return note_->view(); }
  QWidget* offline() const { return offline_->dialogWindow(); }
  OfflineResultView* offlineView() const { return offline_->view(); }
  static std::string picture(QWidget* window) {
    for (auto* image : window->findChildren<ImageView*>()) {
      // Asks for visibility relative to the window, so a picture hidden by itself or by a
      // container is passed over, while a closed window can still be examined. With no visible
      // picture the result is empty.
      if (image->isVisibleTo(window)) {
        return image->imageName();
      }
    }
    return {};
  }

  // Members are destroyed in reverse order, so the clock has to stay declared before the
  // controllers.
  ui::test::VirtualTime time_;
  std::unique_ptr<NoteResultWndController> note_;
  std::unique_ptr<OfflineResultWndController> offline_;
};

TEST_F(ResultViewsTest, NoteSuccessCountsDownAndClosesAfterSevenAndAHalfSeconds) {
  showNote(R"({"is_success":true})");
  ASSERT_TRUE(note()->isVisible());
  EXPECT_EQ(picture(note()), "common_success_img.png");
  EXPECT_TRUE(BrowserDialogDriver::shows(note(), "记录添加成功，"));
  EXPECT_TRUE(BrowserDialogDriver::shows(note(), "点击打开记录"));
  // Each text is checked before its tick: five ticks of 1.5 seconds take the count from 5 through
  // 1 and then close the window, at 5 × 1.5 = 7.5 seconds.
  for (const char* shown : {"5秒后窗口自动关闭", "4秒后窗口自动关闭", "3秒后窗口自动关闭",
                            "2秒后窗口自动关闭", "1秒后窗口自动关闭"}) {
    EXPECT_TRUE(BrowserDialogDriver::shows(note(), shown)) << shown << " at " << time_.now();
    EXPECT_TRUE(note()->isVisible());
    time_.advance(NoteResultView::kTickSeconds);
  }
  EXPECT_FALSE(note()->isVisible());
  EXPECT_DOUBLE_EQ(time_.now(), 7.5);
  EXPECT_FALSE(noteView()->isTimerRunning());
  // Running out of time is not reported to the host; only a link sends a command.
  EXPECT_TRUE(BrowserDialogDriver::calls().empty());
}

TEST_F(ResultViewsTest, NoteLinkAsksTheHostAndCloses) {
  platform::LogCapture log;
  // The number 1 counts as success just as true does.
  showNote(R"({"is_success":1})");
  // Two ticks in, so the click comes while the countdown is still running and has to stop it.
  time_.advance(3);
  BrowserDialogDriver::click(note(), QString::fromUtf8("点击打开记录"));
  EXPECT_FALSE(note()->isVisible());
  EXPECT_FALSE(noteView()->isTimerRunning());
  EXPECT_TRUE(log.contains("[NoteResult] note open!"));
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{58, ""}}));
}

TEST_F(ResultViewsTest, NoteFailureShowsTheHostsTextAndKeepsItsLookForTheNextShow) {
  showNote(R"({"is_success":false,"err_msg":"笔记服务不可用"})");
  EXPECT_EQ(picture(note()), "common_alert_img.png");
  EXPECT_TRUE(BrowserDialogDriver::shows(note(), "笔记服务不可用"));
  EXPECT_FALSE(BrowserDialogDriver::shows(note(), "记录添加成功，"));
  time_.advance(7.5);
  EXPECT_FALSE(note()->isVisible());

  // Keys left out, or the wrong kind, keep what the last show said.
  showNote(R"({"err_msg":5})");
  // This request has no is_success, so the failure look stays, and the number given as err_msg
  // does not replace the text.
  EXPECT_TRUE(BrowserDialogDriver::shows(note(), "笔记服务不可用"));
  showNote(R"({"is_success":true})");
  showNote("{}");
  EXPECT_EQ(picture(note()), "common_success_img.png");
  EXPECT_TRUE(BrowserDialogDriver::shows(note(), "记录添加成功，"));
}

TEST_F(ResultViewsTest, UnreadableRequestsAreLoggedAndTheWindowStillShows) {
  platform::LogCapture log;
  // An empty request and a malformed one are logged differently: the first as missing data, the
  // second together with the text that could not be parsed.
  showNote("");
  EXPECT_TRUE(log.contains("!!![NoteResult]parse data is nil"));
  showOffline("{broken");
  EXPECT_TRUE(log.contains("!!![OfflineResult]parse data failed!, data is {broken"));
  EXPECT_TRUE(note()->isVisible());
  EXPECT_TRUE(offline()->isVisible());
  // A window never shown with data shows the failure look with the default text.
  EXPECT_TRUE(BrowserDialogDriver::shows(offline(), "任务错误"));
}

TEST_F(ResultViewsTest, EveryShowRestartsTheCountdown) {
  showNote(R"({"is_success":true})");
  // Six seconds are four ticks, so the count has gone from 5 to 1 when the second show arrives.
  time_.advance(6);
  EXPECT_TRUE(BrowserDialogDriver::shows(note(), "1秒后窗口自动关闭"));
  showNote(R"({"is_success":true})");
  EXPECT_TRUE(BrowserDialogDriver::shows(note(), "5秒后窗口自动关闭"));
  // Counted from the second show: 7.4 seconds fall just short of the fifth tick and the next 0.1
  // reaches it. Had the old countdown survived, the window would have closed after 1.5.
  time_.advance(7.4);
  EXPECT_TRUE(note()->isVisible());
  time_.advance(0.1);
  EXPECT_FALSE(note()->isVisible());
}

TEST_F(ResultViewsTest, OfflineSuccessCountsDownBesideItsLink) {
  platform::LogCapture log;
  showOffline(R"({"is_success":true})");
  EXPECT_EQ(picture(offline()), "common_success_img.png");
  EXPECT_TRUE(BrowserDialogDriver::shows(offline(), "云下载已添加"));
  EXPECT_TRUE(BrowserDialogDriver::shows(offline(), "5秒后窗口自动关闭，或点击打开"));
  time_.advance(1.5);
  EXPECT_TRUE(BrowserDialogDriver::shows(offline(), "4秒后窗口自动关闭，或点击打开"));
  BrowserDialogDriver::click(offline(), QString::fromUtf8("[云下载]"));
  EXPECT_FALSE(offline()->isVisible());
  EXPECT_TRUE(log.contains("[OfflineResult] msg open!"));
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{59, ""}}));

  // Closing through the link must not stop the next show from running its full countdown.
  showOffline(R"({"is_success":true})");
  time_.advance(7.5);
  EXPECT_FALSE(offline()->isVisible());
}

TEST_F(ResultViewsTest, OfflineQuotaFailureOffersTheUpgrade) {
  showOffline(R"({"is_success":false,"err_msg":"本月配额已用完，升级VIP可获得更多"})");
  EXPECT_EQ(picture(offline()), "common_alert_img.png");
  // The host's text contains "升级VIP", so the fixed quota line takes its place and its middle part
  // is the link clicked below.
  EXPECT_TRUE(offlineView()->showsQuotaLine());
  EXPECT_TRUE(BrowserDialogDriver::shows(offline(), "本月剩余配额为0， "));
  EXPECT_TRUE(BrowserDialogDriver::shows(offline(), "可获得1500个配额"));
  EXPECT_FALSE(BrowserDialogDriver::shows(offline(), "云下载已添加"));
  BrowserDialogDriver::click(offline(), QString::fromUtf8("升级VIP"));
  EXPECT_FALSE(offline()->isVisible());
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{60, ""}}));
}

// A failure closes after the same countdown as a success, also when no success came before.
TEST_F(ResultViewsTest, OfflineFailureShowsTheHostsTextAndClosesLikeASuccess) {
  showOffline(R"({"is_success":false,"err_msg":"链接无效"})");
  EXPECT_FALSE(offlineView()->showsQuotaLine());
  EXPECT_TRUE(BrowserDialogDriver::shows(offline(), "链接无效"));
  EXPECT_FALSE(BrowserDialogDriver::shows(offline(), "本月剩余配额为0， "));
  // The countdown label lies inside the hidden success container, yet its timer runs, as the close
  // at 7.5 seconds shows.
  EXPECT_FALSE(BrowserDialogDriver::shows(offline(), "5秒后窗口自动关闭，或点击打开"));
  time_.advance(7.4);
  EXPECT_TRUE(offline()->isVisible());
  time_.advance(0.1);
  EXPECT_FALSE(offline()->isVisible());
  EXPECT_TRUE(BrowserDialogDriver::calls().empty());
}

TEST_F(ResultViewsTest, CloseButtonAndEscapeEndTheCountdown) {
  showOffline(R"({"is_success":true})");
  // The close button is found by the name of its image, as it has no text.
  BrowserDialogDriver::click(offline(), "close_dialog.png");
  EXPECT_FALSE(offline()->isVisible());
  EXPECT_FALSE(offlineView()->isTimerRunning());
  showNote(R"({"is_success":true})");
  BrowserDialogDriver::pressKey(note(), Qt::Key_Escape);
  EXPECT_FALSE(note()->isVisible());
  EXPECT_FALSE(noteView()->isTimerRunning());
  // Dismissing a window by button or key sends the host nothing, unlike following a link.
  EXPECT_TRUE(BrowserDialogDriver::calls().empty());
}

// The managers keep one window of each kind, reached through the host's window types.
TEST(OfflineManagerTest, WindowTypesEightAndNineShowTheirWindows) {
  // This test is outside the fixture, so it has to load the bundle for itself.
  BrowserDialogDriver::useBundle();
  OfflineManager& manager = OfflineManager::getInstance();
  manager.showNoteResultWnd(WndParam{}, R"({"is_success":true})", &BrowserDialogDriver::record,
                            nullptr);
  QWidget* note = manager.noteController()->window();
  manager.showOfflineResultWnd(WndParam{}, R"({"is_success":true})", &BrowserDialogDriver::record,
                               nullptr);
  QWidget* offline = manager.offlineController()->window();
  EXPECT_TRUE(note->isVisible());
  EXPECT_TRUE(offline->isVisible());
  EXPECT_EQ(note->size(), QSize(340, 200));
  EXPECT_EQ(offline->size(), QSize(340, 200));
  // An empty object changes nothing in the content, but it still goes through a full show; the
  // same window pointer afterwards proves that no second window was made.
  manager.showNoteResultWnd(WndParam{}, "{}", &BrowserDialogDriver::record, nullptr);
  EXPECT_EQ(manager.noteController()->window(), note);
  // The manager outlives the test, so its windows are closed here and not left on screen for
  // whatever runs next.
  note->close();
  offline->close();
}

}  // namespace
}  // namespace trellis
