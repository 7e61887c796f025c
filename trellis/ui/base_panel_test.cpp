/*
 * Checks the look, placement, resizing and self-closing of panels made through create, so the
 * construction hooks have run before the first check. The test content view records its calls,
 * which shows what it was told and when. The focus test also runs the main loop, because
 * activation arrives later.
 */
#include "trellis/ui/base_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <memory>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/qt_printers.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/test_support/test_panel.h"

namespace trellis {
namespace {

using test::TestPanel;

WndParam paramAt(int64_t x, int64_t y) {
  WndParam param{};
  param.x = x;
  param.y = y;
  return param;
}

TEST(BasePanelTest, DefaultsAndLook) {
  // The panel is never shown here, so the look must be in place when create returns.
  auto panel = BasePanel::create<TestPanel>(QRectF(0, 0, 300, 100), /*with_view=*/true);
  EXPECT_EQ(panel->location(), 4);
  EXPECT_EQ(panel->radius(), 10.0);
  EXPECT_FALSE(panel->isRegisterKeyState());
  EXPECT_EQ(panel->contentView()->cornerRadius(), 10.0);
  EXPECT_TRUE(panel->contentView()->clipsToBounds());
  EXPECT_EQ(ui::windowLevel(panel.get()), ui::kFloatingWindowLevel);
  EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(BasePanelTest, ShowPlacesThePanelByLocationWithZeroLikeOne) {
  // The anchor becomes one of the panel's corners, with y growing upwards. Location 2 lowers the
  // origin by the height, 800 - 100 = 700, location 3 moves it left by the width, 1000 - 300 =
  // 700, and location 4 does both.
  struct Case {
    int32_t location;
    QPointF origin;
  };
  // A 300 x 100 content view anchored at (1000, 800).
  for (const Case& c : {Case{0, {1000, 800}}, Case{1, {1000, 800}}, Case{2, {1000, 700}},
                        Case{3, {700, 800}}, Case{4, {700, 700}}}) {
    auto panel = BasePanel::create<TestPanel>(QRectF(0, 0, 300, 100), true);
    panel->setLocation(c.location);
    const WndParam param = paramAt(1000, 800);
    panel->show(&param, "data", nullptr, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->frame(), QRectF(c.origin, QSizeF(300, 100))) << "location " << c.location;
    EXPECT_EQ(panel->view()->count("parseData data"), 1u);
  }
}

// As for windows: the content view fills the panel and hears of real resizes only.
TEST(BasePanelTest, ContentViewFollowsThePanelsSize) {
  auto panel = BasePanel::create<TestPanel>(QRectF(0, 0, 300, 100), true);
  const WndParam param = paramAt(100, 100);
  panel->show(&param, "{}", nullptr, nullptr);
  // The panel opens at its initial 300 x 100, so there is no change to report.
  EXPECT_EQ(panel->view()->count("windowDidResize"), 0u);
  panel->setFrameSize(QSizeF(328, 68));
  EXPECT_EQ(panel->view()->frame(), QRectF(0, 0, 328, 68));
  // The new size in the record shows that the view was resized before it was told.
  EXPECT_EQ(panel->view()->calls.back(), "windowDidResize " + test::pointText(QPointF(328, 68)));
  EXPECT_EQ(panel->view()->count("windowDidResize"), 1u);
}

TEST(BasePanelTest, PanelWithoutContentViewLogsAndStaysHidden) {
  auto panel = BasePanel::create<TestPanel>(QRectF(0, 0, 300, 100), /*with_view=*/false);
  platform::LogCapture log;
  const WndParam param = paramAt(10, 10);
  panel->show(&param, "{}", nullptr, nullptr);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(log.contains("!!!BasePanel contentView is nil!"));
}

TEST(BasePanelTest, ClosesWhenItLosesTheFocusWhileVisible) {
  auto panel = BasePanel::create<TestPanel>(QRectF(0, 0, 300, 100), true,
                                            /*register_key_state=*/true);
  QWidget other(nullptr, Qt::Window | Qt::FramelessWindowHint);
  other.setGeometry(400, 100, 100, 100);
  other.show();
  // With location 4 the 300 x 100 panel spans x from -300 to 0, clear of the other window at 400
  // to 500, so the click lands outside it.
  const WndParam param = paramAt(0, 100);
  panel->show(&param, "{}", nullptr, nullptr);
  ASSERT_TRUE(panel->hasOutsideClickMonitor());
  ui::test::EventGenerator generator(&other);
  generator.enterWindow();
  generator.clickLeftButton();
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(panel->hasOutsideClickMonitor());

  // Hidden, a focus change leaves it hidden.
  panel->show();
  // The click monitor went with the first close, so only the focus watch can hide the panel now.
  // The panel must be active before it can lose the focus.
  panel->activateWindow();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return panel->isActiveWindow(); }, 5000));
  other.activateWindow();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !panel->isVisible(); }, 5000));
}

}  // namespace
}  // namespace trellis
