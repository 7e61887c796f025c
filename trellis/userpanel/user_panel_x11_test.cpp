#include "trellis/userpanel/user_panel.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "platform/base/main_thread.h"
#include "platform/ui/key_window_tracker.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_geometry.h"
#include "trellis/core/test_support/browser_init.h"
#include "trellis/ui/test_support/real_pointer.h"
#include "trellis/ui/widgets/control_button.h"
#include "trellis/ui/widgets/custom_menu_item.h"
#include "trellis/ui/widgets/pointer_state.h"
#include "trellis/userpanel/test_support/user_panel_hands.h"
#include "trellis/userpanel/user_panel_bookmark_menu.h"
#include "trellis/userpanel/user_panel_control_view.h"
#include "trellis/userpanel/user_panel_operiate_view.h"
#include "trellis/userpanel/user_panel_tool_menu.h"
#include "trellis/userpanel/user_panel_view.h"

namespace trellis {
namespace {

using test::UserPanelHands;

void wait(int ms) {
  platform::runMainLoopUntil([] { return false; }, ms);
}

// Under a window manager, with the real pointer of the X server.
class UserPanelX11Test : public testing::Test {
 protected:
  void SetUp() override {
    test::initWithBrowserVersion(test::kPanelBrowserVersion);
    UserPanelHands::signIn(true);
    other_.setGeometry(1200, 100, 300, 200);
    other_.show();
    ASSERT_TRUE(ui::test::waitUntilExposed(other_));
    test::realPointerTo(QPointF(1, 1));
    UserPanelHands::show(test::signedInRequest(), 800, 750);
    ASSERT_TRUE(ui::test::waitUntilExposed(*UserPanelHands::bubble()));
    ASSERT_TRUE(platform::runMainLoopUntil(
        [] { return ui::KeyWindowTracker::instance().keyWindow() == UserPanelHands::bubble(); },
        10000));
  }
  void TearDown() override {
    UserPanelHands::reset();
    UserPanelHands::signIn(false);
  }

  // A point of the panel (its bottom-left coordinates) on the screen.
  static QPointF onPanel(double x, double y) {
    return ui::windowToScreen(UserPanelHands::bubble(), QPointF(x, y));
  }
  static UserPanelView* view() { return UserPanel::getInstance().view(); }

  QWidget other_;
};

TEST_F(UserPanelX11Test, HoverMenusCloseOnceThePointerLeavesButtonAndMenu) {
  struct Case {
    const char* name;
    QPointF button;  // panel points
    QPointF in_menu;
    QPointF away;
    CustomMenu* (*menu)();
  };
  const auto bookmark_menu = []() -> CustomMenu* { return view()->controlView()->bookmarkMenu(); };
  const auto tool_menu = []() -> CustomMenu* { return view()->operiateView()->toolMenu(); };
  for (const Case& c : {
           // The bookmark button's menu hangs to its right; away is the zoom row's label.
           Case{"bookmark menu", {50, 430}, {200, 400}, {40, 215}, bookmark_menu},
           // The tools menu stands on the row; away is the feedback row.
           Case{"tools menu", {40, 178}, {200, 260}, {40, 100}, tool_menu},
           // Straight from the button out of the panel.
           Case{"bookmark menu, pointer off the panel",
                {50, 430},
                {200, 400},
                {-40, 430},
                bookmark_menu},
       }) {
    SCOPED_TRACE(c.name);
    test::realPointerTo(onPanel(c.button.x(), c.button.y()));
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return c.menu()->isVisible(); }, 10000));
    ASSERT_TRUE(ui::test::waitUntilExposed(*c.menu()));
    test::realPointerTo(onPanel(c.in_menu.x(), c.in_menu.y()));
    wait(300);
    EXPECT_TRUE(c.menu()->isVisible());
    test::realPointerTo(onPanel(c.away.x(), c.away.y()));
    EXPECT_TRUE(platform::runMainLoopUntil([&] { return !c.menu()->isVisible(); }, 10000));
    EXPECT_TRUE(UserPanelHands::isOpen());
  }
  EXPECT_TRUE(test::HostCalls::calls().empty());
}

TEST_F(UserPanelX11Test, AClickOnAMenuItemSendsItsCommandAndAClickElsewhereCloses) {
  test::realPointerTo(onPanel(50, 430));
  ASSERT_TRUE(platform::runMainLoopUntil(
      [] { return view()->controlView()->bookmarkMenu()->isVisible(); }, 10000));
  // "添加书签", the first item, just below the menu's top edge at the button's top.
  test::realPointerTo(onPanel(200, 470 - 15), true);
  EXPECT_TRUE(platform::runMainLoopUntil([] { return !UserPanelHands::isOpen(); }, 10000));
  EXPECT_EQ(test::HostCalls::calls(), (std::vector<std::pair<int, std::string>>{{2, ""}}));

  // The host's next request comes once the window system has moved the focus on.
  wait(500);
  UserPanelHands::reset();
  UserPanelHands::show("{}", 800, 750);
  ASSERT_TRUE(ui::test::waitUntilExposed(*UserPanelHands::bubble()));
  ASSERT_TRUE(platform::runMainLoopUntil(
      [] { return ui::KeyWindowTracker::instance().keyWindow() == UserPanelHands::bubble(); },
      10000));
  test::realPointerTo(ui::windowToScreen(&other_, QPointF(150, 100)), true);
  EXPECT_TRUE(platform::runMainLoopUntil([] { return !UserPanelHands::isOpen(); }, 10000));
  EXPECT_TRUE(test::HostCalls::calls().empty());
}

TEST_F(UserPanelX11Test, APanelClosedFromItsMenuShowsAgainWithNothingOpenOrLit) {
  UserPanelBookmarkMenu* menu = view()->controlView()->bookmarkMenu();
  test::realPointerTo(onPanel(50, 430));
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return menu->isVisible(); }, 10000));
  // "添加书签" clicked: the panel closes under the pointer, the button lit, the item pressed.
  test::realPointerTo(onPanel(200, 470 - 15), true);
  ASSERT_TRUE(platform::runMainLoopUntil([] { return !UserPanelHands::isOpen(); }, 10000));
  wait(500);

  test::HostCalls::calls().clear();
  UserPanelHands::show(test::signedInRequest(), 800, 750);
  ASSERT_TRUE(platform::runMainLoopUntil(
      [] { return ui::KeyWindowTracker::instance().keyWindow() == UserPanelHands::bubble(); },
      10000));
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(view()->controlView()->btnBookmark()->mouseState(), PointerState::kNormal);
  for (CustomMenuItem* item : menu->menuItems()) {
    EXPECT_EQ(item->mouseState(), PointerState::kNormal) << item->title().toStdString();
  }

  // Its menus open and send as a new panel's do.
  test::realPointerTo(onPanel(40, 215));
  test::realPointerTo(onPanel(50, 430));
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return menu->isVisible(); }, 10000));
  test::realPointerTo(onPanel(200, 470 - 15), true);
  EXPECT_TRUE(platform::runMainLoopUntil([] { return !UserPanelHands::isOpen(); }, 10000));
  EXPECT_EQ(test::HostCalls::calls(), (std::vector<std::pair<int, std::string>>{{2, ""}}));
}

}  // namespace
}  // namespace trellis
