/*
 * Drives real popups on an X11 display and checks what the user would meet there: when a popup
 * closes, whether it takes the focus, and what its pixels look like. The fixture parks the
 * pointer, and its show helper sends a record through a NotificationManager and waits for the
 * slot's window to be exposed. The last test starts further back, with JSON events given to a
 * VokkoController and an avatar served over loopback HTTP. The tests need a running X server and
 * the xdotool program.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_geometry.h"
#include "tests/support/loopback_http_server.h"
#include "trellis/chat/notification_manager.h"
#include "trellis/chat/notification_view.h"
#include "trellis/chat/notification_wnd.h"
#include "trellis/chat/notification_wnd_controller.h"
#include "trellis/chat/vokko_controller.h"
#include "trellis/core/controller.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

// The predicate is constantly false, so the main loop keeps handling events for the full time
// instead of blocking as a sleep would.
void wait(int ms) {
  platform::runMainLoopUntil([] { return false; }, ms);
}

// A failed assertion here returns from this helper alone; the calling test goes on, marked as
// failed.
void xdotool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A sender's picture: a blue square with a white disc, so that it is told apart from the
// placeholder in a screenshot.
std::string avatarPng() {
  // The disc covers x 28 to 68 and y 14 to 54, so a pixel such as (4, 80) stays plain blue and can
  // identify the picture.
  QImage image(96, 96, QImage::Format_RGB32);
  image.fill(QColor(40, 90, 200));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::white);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(28, 14, 40, 40));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

class NotificationX11Test : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::useBuildBundle(); }

  void SetUp() override {
    env_.unset("WAYLAND_DISPLAY");
    // The pointer rests away from where the popups appear.
    xdotool("mousemove 200 700");
    // Gives the warp's own events time to be handled before a test opens a popup that reacts to
    // pointer moves.
    wait(200);
  }

  // Follows the manager's split of kinds: 7 goes to the chat slot, 6 to the forum slot and the
  // rest to the affair slot. The returned window is owned by its slot, so it must not be used
  // after the manager is gone.
  NotificationWnd* show(NotificationManager& manager, const NotifyInfo& info) {
    manager.showMsg(info, nullptr);
    NotificationWndController* slot = info.notify_type_() == 7   ? manager.yunMsgWndController_()
                                      : info.notify_type_() == 6 ? manager.forumWndController_()
                                                                 : manager.affairWndController_();
    // EXPECT is used because ASSERT cannot appear in a function that returns a value.
    EXPECT_TRUE(ui::test::waitUntilExposed(*slot->pwnd_()));
    return slot->pwnd_();
  }

  platform::testing::ScopedEnvironment env_;
};

TEST_F(NotificationX11Test, ARealPointerMoveStartsTheSixSecondClose) {
  NotificationManager manager;
  NotifyInfo info;
  info.set_notify_type_(1);
  info.set_str_subject_("周报");
  info.set_str_content_("韩梅 已提交");
  NotificationWnd* wnd = show(manager, info);
  // An idle user: nothing starts the close.
  wait(1500);
  EXPECT_TRUE(wnd->isVisible());
  // Checked before the move, so that the pending timer seen afterwards can be put down to the
  // pointer.
  EXPECT_FALSE(wnd->view()->isCloseTimerPending());

  // A pointer move by another client reaches the popup through the X server's global input.
  // (A warp moves no device: a relative move is what a mouse does.)
  xdotool("mousemove_relative 5 5");
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return wnd->view()->isCloseTimerPending(); }, 5000));
  const auto moved = std::chrono::steady_clock::now();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !wnd->isVisible(); }, 12000));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - moved).count();
  // The clock starts when the loop notices the pending timer, slightly after it was armed, so the
  // measured time can fall a little short of six seconds.
  EXPECT_GT(seconds, 5.5) << "the popup closed before its 6 seconds";
}

TEST_F(NotificationX11Test, APopupNeverTakesTheFocus) {
  QWidget browser(nullptr, Qt::Window);
  browser.setGeometry(200, 300, 400, 300);
  browser.show();
  ASSERT_TRUE(ui::test::waitUntilExposed(browser));
  browser.activateWindow();
  // The focus has to be on the browser window first, or the comparison at the end would prove
  // nothing.
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return QGuiApplication::focusWindow() == browser.windowHandle(); }, 5000));
  NotificationManager manager;
  NotifyInfo info;
  info.set_notify_type_(7);
  info.set_str_subject_("李雷");
  NotificationWnd* wnd = show(manager, info);
  // Leaves time for a late focus change to arrive.
  wait(500);
  EXPECT_TRUE(wnd->isVisible());
  EXPECT_EQ(QGuiApplication::focusWindow(), browser.windowHandle());
}

TEST_F(NotificationX11Test, ThreeKindsOfPopupOnTheScreen) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("notification-x11-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  platform::testing::ScopedEnvironment env;
  env.set("MAC_CHROMIUM_TMPDIR", dir.string());
  test_support::LoopbackHttpServer server;
  const std::string picture = avatarPng();
  // This route serves the plain size. On a high-density main screen analysisMsg would ask for
  // /face_2m.jpg instead, so the test relies on a normal-density one.
  server.server().Get("/face_m.jpg", [&](const auto&, auto& response) {
    response.set_content(picture, "image/png");
  });
  server.start();

  NotificationManager manager;
  // The controller keeps a reference to the manager, which is why the manager is declared first.
  VokkoController vokko(platform::Settings::fromOverrides({}), manager);
  vokko.onVokkoLongConnectMsg(
      R"({"type":801001,"data":{"user_name":"韩梅","gid":5,"subject":"季度报告","floor_id":3,"content":"已提交，请审阅","task_id":77,"unreads":5}})");
  vokko.onVokkoLongConnectMsg(
      R"({"type":23,"data":{"body_message":"明天下午三点全员大会","gp_name":"全员群","unread":150}})");
  vokko.onVokkoNotification(
      R"({"unreadCount":42,"key":"g_12","title":"李雷","content":"晚上一起吃饭吗？","gid":12,"icon":")" +
      server.url("/face_m.jpg?t=1") + R"("})");
  NotificationWnd* chat = manager.yunMsgWndController_()->pwnd_();
  NotificationWnd* task = manager.affairWndController_()->pwnd_();
  NotificationWnd* group = manager.forumWndController_()->pwnd_();
  for (NotificationWnd* wnd : {chat, task, group}) {
    ASSERT_TRUE(ui::test::waitUntilExposed(*wnd));
  }
  ImageView* avatar = chat->view()->imageAvatar_();
  // Blue at this corner shows that the served picture has replaced the placeholder.
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return avatar->image().pixelColor(4, 80) == QColor(40, 90, 200); }, 10000));
  // The fade-in has ended.
  wait(2500);

  const QRectF screen = ui::mainScreenFrame();
  // The slots sit at the top right, so the rectangle is taken from the high-y end of the frame
  // before toQtGlobal converts it.
  const QRect area = ui::toQtGlobal(QRectF(screen.x() + screen.width() - 360,
                                           screen.y() + screen.height() - 280, 360, 280))
                         .toRect();
  // Window id 0 grabs the screen itself, so the shot holds what is really displayed and not a
  // widget's own rendering.
  const QImage shot = QGuiApplication::primaryScreen()
                          ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                          .toImage();
  const std::string path =
      (std::filesystem::temp_directory_path() / "trellis-chat-popups.png").string();
  ASSERT_TRUE(shot.save(QString::fromStdString(path)));
  std::printf("screenshot: %s\n", path.c_str());

  // The sender's picture is on the screen, left in the chat popup.
  const QRect chat_rect = chat->geometry().translated(-area.topLeft());
  // pixelColor counts device pixels while the geometry is logical, so the offsets match at a scale
  // of 1.
  EXPECT_EQ(shot.pixelColor(chat_rect.x() + 16, chat_rect.y() + 50), QColor(40, 90, 200));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace trellis
