#include "trellis/chat/vokko_tray.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QSystemTrayIcon>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "trellis/base/resources.h"
#include "trellis/chat/notify_info.h"
#include "trellis/chat/tray_badge_icon.h"
#include "trellis/chat/vokko_controller.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

std::vector<std::pair<int32_t, std::string>> g_callbacks;

int recordCallback(int32_t command, const char* data, int32_t length, void*) {
  g_callbacks.emplace_back(command, std::string(data, static_cast<size_t>(length)));
  return 0;
}

QImage pictureOf(const QSystemTrayIcon* item) {
  return item->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

class VokkoTrayTest : public testing::Test {
 protected:
  void SetUp() override {
    // The message box the tray talks to is looked for in a runtime folder of the build's own;
    // the tray's last messages may still create ports there after a test, so it is kept.
    const char* build = std::getenv("TRELLIS_BUILD_DIR");
    const std::filesystem::path runtime =
        std::filesystem::path(build ? build : ".") / "test-runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment_.set("XDG_RUNTIME_DIR", runtime.string());
    test::useBuildBundle();
    g_callbacks.clear();
  }
  void TearDown() override {
    tray().closeVokkoTray();
    QGuiApplication::setPalette(QPalette());
  }

  VokkoTray& tray() { return VokkoTray::getInstance(); }
  QSystemTrayIcon* item() { return tray().findChild<QSystemTrayIcon*>(); }

  platform::testing::ScopedEnvironment environment_;
};

TEST_F(VokkoTrayTest, TheToolTipCarriesTheCountUpTo999AndAHiddenTrayComesBackWithoutIt) {
  tray().showVokkoTray(&recordCallback, nullptr);
  ASSERT_NE(item(), nullptr);
  EXPECT_TRUE(item()->isVisible());
  const std::vector<std::pair<int32_t, std::string>> cases = {{0, "Vokko"},
                                                              {1, "Vokko：1 条未读消息"},
                                                              {999, "Vokko：999 条未读消息"},
                                                              {1000, "Vokko：999 条未读消息"},
                                                              {1234, "Vokko：999 条未读消息"},
                                                              {-1, "Vokko"}};
  for (const auto& [count, tip] : cases) {
    tray().sendUnreadMsgNumOnMainThread(count);
    EXPECT_EQ(item()->toolTip().toStdString(), tip) << count;
  }

  tray().sendUnreadMsgNumOnMainThread(12);
  tray().closeVokkoTray();
  EXPECT_EQ(item(), nullptr);
  // While hidden the count still arrives, but the item shown again starts empty.
  tray().sendUnreadMsgNumOnMainThread(7);
  tray().showVokkoTray(&recordCallback, nullptr);
  ASSERT_NE(item(), nullptr);
  EXPECT_EQ(item()->toolTip().toStdString(), "Vokko");
}

TEST_F(VokkoTrayTest, AClickOnTheItemAsksTheHostForTheChat) {
  tray().showVokkoTray(&recordCallback, nullptr);
  ASSERT_NE(item(), nullptr);
  platform::LogCapture log;
  emit item()->activated(QSystemTrayIcon::Trigger);
  emit item()->activated(QSystemTrayIcon::Context);  // the menu button opens no chat
  EXPECT_EQ(g_callbacks,
            (std::vector<std::pair<int32_t, std::string>>{{kTrellisCommandChatWindow, "1"}}));
  // The tray's commands are the chat controller's, logged as all of its commands are.
  EXPECT_TRUE(log.contains("[Vokko]cmd = 41, data = 1"));
}

TEST_F(VokkoTrayTest, ChatPopupsAnswerThroughTheTraysCallbackAlsoAfterTheTrayIsClosed) {
  tray().showVokkoTray(&recordCallback, nullptr);
  tray().closeVokkoTray();
  NotifyInfo task;
  task.set_notify_type_(1);
  VokkoController::getInstance().onClickNotifcation(task, true);
  EXPECT_EQ(g_callbacks,
            (std::vector<std::pair<int32_t, std::string>>{{kTrellisCommandOpenNoticeList, "1"}}));
}

TEST_F(VokkoTrayTest, TheIconIsTintedAgainWhenTheDesktopTurnsDark) {
  tray().showVokkoTray(&recordCallback, nullptr);
  ASSERT_NE(item(), nullptr);
  const QImage light = pictureOf(item());
  platform::LogCapture log;
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
  QGuiApplication::setPalette(dark);
  QCoreApplication::processEvents();
  EXPECT_TRUE(log.contains("[dylib]vokko themeChange ApplicationPaletteChange, dark"));
  const QImage tinted = pictureOf(item());
  EXPECT_NE(tinted, light);
  // Where the glyph is drawn, it now has the dark desktop's light text colour.
  bool found_light_glyph = false;
  for (int y = 0; y < tinted.height() && !found_light_glyph; ++y) {
    for (int x = 0; x < tinted.width(); ++x) {
      const QColor pixel = tinted.pixelColor(x, y);
      if (pixel.alpha() == 255 && pixel.lightness() > 200) {
        found_light_glyph = true;
        break;
      }
    }
  }
  EXPECT_TRUE(found_light_glyph);
}

TEST(TrayBadgeIconTest, TheGlyphTakesTheTintAndTheBadgeSitsAtTheUpperRight) {
  test::useBuildBundle();
  const QImage glyph = getImage("msg_status_bar_icon.png", false);
  ASSERT_FALSE(glyph.isNull());
  const QImage plain = paintTrayBadgeIcon(glyph, "", Qt::black, 32).toImage();
  const QImage badged = paintTrayBadgeIcon(glyph, "5", Qt::black, 32).toImage();
  // The glyph's middle is opaque and takes the tint whatever colour it was drawn in.
  EXPECT_EQ(plain.pixelColor(8, 20), QColor(Qt::black));
  EXPECT_EQ(paintTrayBadgeIcon(glyph, "", Qt::white, 32).toImage().pixelColor(8, 20),
            QColor(Qt::white));
  // The badge is red at the upper right and leaves the lower left alone.
  const QColor corner = badged.pixelColor(29, 6);
  EXPECT_GT(corner.red(), 200);
  EXPECT_LT(corner.green(), 120);
  EXPECT_EQ(badged.pixelColor(4, 28), plain.pixelColor(4, 28));
  EXPECT_NE(paintTrayBadgeIcon(glyph, "999", Qt::black, 32).toImage(), badged);
}

}  // namespace
}  // namespace trellis
