#include "trellis/ui/widgets/custom_menu.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/view.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"

namespace trellis {
namespace {

// Clicks with the real pointer at a point of the screen (bottom-left coordinates).
void clickOnScreen(const QPointF& point) {
  const QPoint qt = ui::toQtGlobal(point).toPoint();
  ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(qt.x()),
                                          QString::number(qt.y()), "click", "1"}),
            0);
}

// With a window manager: the menu comes to the front over the panel that has the focus without
// taking the focus; once the user has clicked into it, a click back into the panel hides it.
TEST(CustomMenuX11Test, OpensWithoutTakingTheFocusAndHidesWhenItLosesIt) {
  ui::View panel(QRectF(200, 200, 300, 200));
  ui::orderFront(&panel, true);
  clickOnScreen(QPointF(350, 300));
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return panel.isActiveWindow(); }, 10000));

  std::unique_ptr<CustomMenu> menu = CustomMenu::create<CustomMenu>();
  menu->addMenuItem(new DropDownMenuItem("A"));
  menu->show(1, QPointF(520, 300));
  // Shown is not yet mapped: wait until the server shows it.
  ASSERT_TRUE(ui::test::waitUntilExposed(*menu));
  // Give the window manager the time to hand the focus over, should it do so.
  platform::runMainLoopUntil([&] { return menu->isActiveWindow(); }, 1000);
  EXPECT_TRUE(panel.isActiveWindow());
  EXPECT_FALSE(menu->isActiveWindow());

  clickOnScreen(QPointF(600, 315));
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return menu->isActiveWindow(); }, 10000));
  clickOnScreen(QPointF(350, 300));
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !menu->isVisible(); }, 10000));
}

}  // namespace
}  // namespace trellis
