/*
 * Exercises the manager together with its real popup windows: placement, content, pictures,
 * badges, sound, clicks, closing and dragging. Each test has its own manager, and the show helper
 * passes a record through it and returns the window of that record's slot. Closing delays run on a
 * virtual clock and pointer input is generated, so the tests decide when time passes and when the
 * user acts. The observer collects the clicks that the popups report.
 */
#include "trellis/chat/notification_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/virtual_time.h"
#include "platform/ui/window_geometry.h"
#include "trellis/chat/audio_player.h"
#include "trellis/chat/notification_unread_view.h"
#include "trellis/chat/notification_view.h"
#include "trellis/chat/notification_wnd.h"
#include "trellis/chat/notification_wnd_controller.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

// Keeps the clicks in the order they came, with just the kind and the side, so the tests need no
// copy of the record.
class RecordingObserver : public NotificationObserver {
 public:
  struct Click {
    int32_t kind;
    bool left;
  };
  void onClickNotifcation(const NotifyInfo& info, bool isLeftClick) override {
    clicks.push_back({info.notify_type_(), isLeftClick});
  }
  std::vector<Click> clicks;
};

// Builds a record whose content follows from its subject. Kind 7 also gets a conversation id,
// which read notices are matched against: subject "a" gives "g_a".
NotifyInfo record(int32_t kind, const std::string& subject, int32_t unread = 1) {
  NotifyInfo info;
  info.set_notify_type_(kind);
  info.set_str_subject_(subject);
  info.set_str_content_("内容 " + subject);
  info.set_unread_count_(unread);
  if (kind == 7) {
    YunMsgExtraData extra;
    extra.set_id_("g_" + subject);
    info.set_extra_data_(extra);
  }
  return info;
}

// Popups of a manager of the test's own, on a clock the test drives, with the pointer away from
// every window.
class NotificationManagerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::useBuildBundle(); }
  void SetUp() override {
    // The user's input is watched here as on an X11 desktop, whatever session runs the tests.
    env_.unset("WAYLAND_DISPLAY");
    generator_.exitWindow();
  }

  // Shows a record and lets the event loop run for about 20 ms, since the predicate is never true,
  // so that pending work is done before the test looks. Kinds other than 6 and 7 look at the
  // affair slot, so an unknown kind gives null only while that slot is empty.
  NotificationWnd* show(const NotifyInfo& info) {
    manager_->showMsg(info, &observer_);
    QCoreApplication::processEvents();
    platform::runMainLoopUntil([] { return false; }, 20);
    NotificationWndController* slot = info.notify_type_() == 7   ? manager_->yunMsgWndController_()
                                      : info.notify_type_() == 6 ? manager_->forumWndController_()
                                                                 : manager_->affairWndController_();
    return slot ? slot->pwnd_() : nullptr;
  }

  platform::testing::ScopedEnvironment env_;
  ui::test::VirtualTime time_;
  ui::test::EventGenerator generator_;
  RecordingObserver observer_;
  // Declared last and so destroyed first: the popups go while the observer, the clock and the
  // event generator they may use still exist.
  std::unique_ptr<NotificationManager> manager_ = std::make_unique<NotificationManager>();
};

TEST_F(NotificationManagerTest, SlotsStackDownFromTheTopRightCorner) {
  NotificationWnd* chat = show(record(7, "chat"));
  NotificationWnd* task = show(record(1, "task"));
  NotificationWnd* group = show(record(6, "group"));
  ASSERT_TRUE(chat && task && group);
  const QRectF screen = ui::mainScreenFrame();
  const QRectF chat_frame = ui::windowFrame(chat);
  EXPECT_EQ(chat_frame.size(), QSizeF(328, 68));
  EXPECT_DOUBLE_EQ(chat_frame.x(), screen.x() + screen.width() - 328 - 10);
  EXPECT_DOUBLE_EQ(chat_frame.y(), screen.y() + screen.height() - 68 - 30);
  // Frames have their origin at the bottom left, so a lower popup has the smaller y. One step is
  // 88, the popup's height of 68 and a gap of 20; the third slot lies two steps down, at 176.
  EXPECT_DOUBLE_EQ(chat_frame.y() - ui::windowFrame(task).y(), 88);
  EXPECT_DOUBLE_EQ(chat_frame.y() - ui::windowFrame(group).y(), 176);
  EXPECT_TRUE(chat->isVisible() && task->isVisible() && group->isVisible());
}

TEST_F(NotificationManagerTest, ARecordOfTheSameSlotReplacesTheShownOne) {
  NotificationWnd* first = show(record(1, "一", 3));
  NotificationWnd* second = show(record(2, "二", 42));
  // Kinds 1 and 2 share a slot, so the same window must come back with the second record's texts,
  // count and icon.
  ASSERT_EQ(first, second);
  NotificationView* view = second->view();
  EXPECT_EQ(view->textName_()->text(), "二");
  EXPECT_EQ(view->textMsg_()->text(), "内容 二");
  EXPECT_EQ(view->msgNumView_()->unReadCount(), 42);
  EXPECT_EQ(view->imageAvatar_()->imageName(), "msg_program_notification_icon.png");
}

TEST_F(NotificationManagerTest, ThePopupsPartsSitWhereTheyBelong) {
  NotificationView* view = show(record(6, "group"))->view();
  struct Case {
    const char* part;
    QWidget* widget;
    QRectF frame;
  };
  // The badge overlaps the avatar's corner by 14 each way, as the avatar ends at 60 and 58 and the
  // badge begins at 46 and 44. The close button ends at 328 and 68, flush with the popup's corner.
  const Case cases[] = {
      {"avatar", view->imageAvatar_(), QRectF(12, 10, 48, 48)},
      {"badge", view->msgNumView_(), QRectF(46, 44, 28, 28)},
      {"message", view->textMsg_(), QRectF(70, 12, 248, 20)},
      {"title", view->textName_(), QRectF(70, 36, 248, 20)},
      {"close", view->btnClose_(), QRectF(295, 35, 33, 33)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<ui::View*>(c.widget)->frame(), c.frame) << c.part;
  }
  EXPECT_EQ(view->imageAvatar_()->imageName(), "msg_forum_notification_icon.png");
}

TEST_F(NotificationManagerTest, OnlyTheShownSendersPictureReplacesThePlaceholder) {
  const QString file = QDir::temp().filePath("notification-avatar-test.png");
  QImage picture(48, 48, QImage::Format_RGB32);
  // One flat colour, so that a single pixel is enough to tell this picture from the placeholder.
  picture.fill(QColor(40, 90, 200));
  ASSERT_TRUE(picture.save(file));
  NotifyInfo chat = record(7, "chat");
  chat.set_str_image_url_("http://a/face_m.jpg?t=2");
  NotificationView* view = show(chat)->view();
  EXPECT_EQ(view->imageAvatar_()->imageName(), "user_head_default.png");
  // Taken before any answer arrives, to compare with after the stale one. The two links differ
  // only in their query, t=1 against t=2, so the whole link has to match.
  const QColor placeholder = view->imageAvatar_()->image().pixelColor(2, 2);
  // A late answer for an earlier record's link is dropped.
  view->OnAvatarUpdate("http://a/face_m.jpg?t=1", file.toStdString());
  EXPECT_EQ(view->imageAvatar_()->image().pixelColor(2, 2), placeholder);
  view->OnAvatarUpdate(chat.str_image_url_(), file.toStdString());
  EXPECT_EQ(view->imageAvatar_()->image().pixelColor(2, 2), QColor(40, 90, 200));
  // Group notices carry a picture link, but show their icon.
  NotifyInfo group = record(6, "group");
  group.set_str_image_url_(chat.str_image_url_());
  NotificationView* group_view = show(group)->view();
  group_view->OnAvatarUpdate(chat.str_image_url_(), file.toStdString());
  EXPECT_EQ(group_view->imageAvatar_()->imageName(), "msg_forum_notification_icon.png");
  EXPECT_NE(group_view->imageAvatar_()->image().pixelColor(2, 2), QColor(40, 90, 200));
  QFile::remove(file);
}

TEST_F(NotificationManagerTest, APopupFadesInOverTwoSeconds) {
  NotificationWnd* wnd = show(record(1, "task"));
  // Only some 20 ms of the fade have passed when show returns, so the popup must still be mostly
  // transparent. The wait below allows 5 seconds, well over the fade's two.
  EXPECT_LT(wnd->windowOpacity(), 0.5);
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return wnd->windowOpacity() == 1.0; }, 5000));
}

TEST_F(NotificationManagerTest, KindsWithoutASlotShowNothingAndPlayNothing) {
  // Sound is switched on so that the missing player at the end can only come from the kind. 0 and
  // 8 are the nearest values on either side of the range 1 to 7.
  manager_->setAudioEnabled(true);
  for (const int32_t kind : {0, 8}) {
    EXPECT_EQ(show(record(kind, "x")), nullptr);
  }
  EXPECT_FALSE(manager_->affairWndController_() || manager_->forumWndController_() ||
               manager_->yunMsgWndController_());
  EXPECT_EQ(manager_->audioPlayer_(), nullptr);
}

TEST_F(NotificationManagerTest, TheSoundWaitsForTheSettings) {
  show(record(1, "before"));
  // Audio is off in a new manager, and then not even the player is created.
  EXPECT_EQ(manager_->audioPlayer_(), nullptr);
  manager_->setAudioEnabled(true);
  platform::LogCapture log;
  show(record(1, "after"));
  ASSERT_NE(manager_->audioPlayer_(), nullptr);
  EXPECT_TRUE(log.contains("Dorv:[AudioPlayer]warm.wav总秒数"));
}

TEST_F(NotificationManagerTest, BadgesPickTheirDotByCount) {
  struct Case {
    int32_t count;
    int32_t stored;
    std::string image;
  };
  // One, two and three digits each have their own dot, and zero has none. 2500 is stored as 999,
  // so it shares the image of 150.
  const Case cases[] = {
      {0, 0, ""},
      {5, 5, "tasking_notifiction_rd_dot.png"},
      {42, 42, "tasking_notifiction_rd_dot_ex.png"},
      {150, 150, "tasking_notifiction_rd_dot_exex.png"},
      {2500, 999, "tasking_notifiction_rd_dot_exex.png"},
  };
  NotificationUnreadView badge(QRectF(0, 0, 28, 28));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    badge.setUnReadCount(c.count);
    EXPECT_EQ(badge.unReadCount(), c.stored);
    EXPECT_EQ(badge.backgroundImageName(), c.image);
    // Red where the dot is, nothing at all without one.
    const QColor centre = test::Rendering(&badge).at(14, 14);
    // The middle of the 28 by 28 badge is painted exactly when an image is expected.
    EXPECT_EQ(centre.alpha() > 0, !c.image.empty());
  }
}

TEST_F(NotificationManagerTest, ClicksReportTheirAreaAndHideThePopup) {
  struct Case {
    double x;
    bool left;
  };
  // 64 and 65 lie on either side of the border between the left and the right area; 10 and 300 are
  // points well inside each. At height 20 the point at 300 misses the close button, which starts
  // at 35.
  for (const Case c : {Case{64, true}, Case{65, false}, Case{10, true}, Case{300, false}}) {
    SCOPED_TRACE(c.x);
    // Each round must report exactly one click, so those of the round before are removed.
    observer_.clicks.clear();
    NotificationWnd* wnd = show(record(3, "news"));
    generator_.setWindow(wnd);
    generator_.moveMouseTo(QPointF(c.x, 20));
    EXPECT_EQ(wnd->view()->mouse_status_(), c.left ? 1 : 2);
    generator_.clickLeftButton();
    ASSERT_EQ(observer_.clicks.size(), 1u);
    EXPECT_EQ(observer_.clicks[0].kind, 3);
    EXPECT_EQ(observer_.clicks[0].left, c.left);
    EXPECT_FALSE(wnd->isVisible());
    // The pointer leaves the window, so that the next popup starts without it hovering there.
    generator_.exitWindow();
  }
}

TEST_F(NotificationManagerTest, TheCloseButtonHidesWithoutAClick) {
  NotificationWnd* wnd = show(record(5, "system"));
  generator_.setWindow(wnd);
  // This is the point (312, 52), about the middle of the close button's frame, which runs from 295
  // to 328 and from 35 to 68.
  generator_.moveMouseTo(QPointF(328 - 16, 68 - 16));
  platform::LogCapture log;
  generator_.clickLeftButton();
  EXPECT_TRUE(log.contains("[Notification] btn Close click!"));
  EXPECT_TRUE(observer_.clicks.empty());
  EXPECT_FALSE(wnd->isVisible());
  // Closing by hand must leave no countdown behind that could later hide the next record of the
  // slot.
  EXPECT_FALSE(wnd->view()->isCloseTimerPending());
  // Kept for the next record of its slot.
  EXPECT_EQ(show(record(5, "again")), wnd);
  EXPECT_TRUE(wnd->isVisible());
}

TEST_F(NotificationManagerTest, ReadNoticesCloseOnlyTheirConversation) {
  platform::LogCapture log;
  // No chat record has been shown yet, so the slot is null and the notice is only logged.
  manager_->onSetReadMid("g_a", "1");
  EXPECT_TRUE(log.contains("!!!onSetReadMid vokko notification panel is nil!"));
  NotificationWnd* wnd = show(record(7, "a"));
  manager_->onSetReadMid("g_b", "2");
  EXPECT_TRUE(wnd->isVisible());
  EXPECT_TRUE(log.contains("onSetReadMid vokko data id is g_a"));
  // The popup closes on the matching conversation key; the message id "3" appears nowhere in the
  // record.
  manager_->onSetReadMid("g_a", "3");
  EXPECT_FALSE(wnd->isVisible());
}

TEST_F(NotificationManagerTest, IdleUserKeepsThePopupTheFirstInputStartsTheClose) {
  NotificationWnd* wnd = show(record(1, "task"));
  // Idle: the popup stays however long it takes.
  time_.advance(120);
  EXPECT_TRUE(wnd->isVisible());
  // Two minutes without input must not even have started a countdown.
  EXPECT_FALSE(wnd->view()->isCloseTimerPending());
  // Input elsewhere starts the 6 seconds.
  generator_.moveMouseToScreen(QPointF(100, 100));
  // Read right after the input, so the full 6 seconds are still ahead.
  EXPECT_DOUBLE_EQ(time_.nextDueIn(), 6.0);
  // 5.9 and then 0.1 make up the 6 seconds, which pins the close to the end of the countdown and
  // not just to some time before it.
  time_.advance(5.9);
  EXPECT_TRUE(wnd->isVisible());
  platform::LogCapture log;
  time_.advance(0.1);
  EXPECT_FALSE(wnd->isVisible());
  EXPECT_TRUE(log.contains("[Notification] runCloseEvent!"));
  // A new record waits for input again.
  show(record(1, "next"));
  time_.advance(60);
  // 60 seconds is ten times the countdown, so one carried over from the earlier record would have
  // hidden this popup.
  EXPECT_TRUE(wnd->isVisible());
}

TEST_F(NotificationManagerTest, InAWaylandSessionTheCloseCountsFromTheShowing) {
  platform::testing::ScopedEnvironment env;
  // Set after SetUp has unset it and before the popup is shown, because the countdown already
  // starts with the showing.
  env.set("WAYLAND_DISPLAY", "wayland-0");
  NotificationWnd* wnd = show(record(1, "task"));
  // Nothing from the user: the popup goes all the same.
  EXPECT_DOUBLE_EQ(time_.nextDueIn(), 6.0);
  time_.advance(6);
  EXPECT_FALSE(wnd->isVisible());
}

TEST_F(NotificationManagerTest, DraggingKeepsThePopupOnTheScreen) {
  NotificationWnd* wnd = show(record(1, "task"));
  const QRectF screen = ui::mainScreenFrame();
  struct Case {
    QPointF offset;
    QPointF origin;
  };
  // The moves build on each other. The first is stopped at the top right, 10 from the side and 30
  // from the top; the second at the screen's own origin, without a margin; the third starts from
  // there and is not limited, so it ends exactly 100 and 50 further.
  const Case cases[] = {
      {QPointF(5000, 5000),
       QPointF(screen.x() + screen.width() - 10 - 328, screen.y() + screen.height() - 30 - 68)},
      {QPointF(-10000, -10000), QPointF(screen.x(), screen.y())},
      {QPointF(100, 50), QPointF(screen.x() + 100, screen.y() + 50)},
  };
  for (const Case& c : cases) {
    wnd->view()->moveWindowBy(c.offset);
    EXPECT_EQ(ui::windowFrame(wnd).topLeft(), c.origin);
  }
  // A drag with the pointer moves it by the pointer's offset, and is no click.
  generator_.setWindow(wnd);
  generator_.moveMouseTo(QPointF(200, 30));
  generator_.pressLeftButton();
  // Sent in two steps to check that the offsets add up: -40 and -10 make -50 across, 25 and 5 make
  // 30 in height.
  generator_.moveMouseBy(-40, 25);
  generator_.moveMouseBy(-10, 5);
  generator_.releaseLeftButton();
  EXPECT_EQ(ui::windowFrame(wnd).topLeft(), cases[2].origin + QPointF(-50, 30));
  EXPECT_TRUE(observer_.clicks.empty());
  EXPECT_TRUE(wnd->isVisible());
  // Undoes the pointer's drag, so the window is back at the third case's origin for the last
  // check.
  wnd->view()->moveWindowBy(QPointF(50, -30));
  // The next record keeps the dragged place.
  show(record(1, "again"));
  EXPECT_EQ(ui::windowFrame(wnd).topLeft(), cases[2].origin);
}

}  // namespace
}  // namespace trellis
