/*
 * Checks the geometry of CustomMenu by showing a three-row menu at fixed screen points and
 * comparing exact frames. The fixture builds a fresh menu for each test through create(), which
 * adds the rows; the tests then change it and call show(). Changing a row's size or visibility
 * marks the layout stale, and the next show() stacks the rows again. Y grows upwards, so the
 * visible row added last sits at 0.
 */
#include "trellis/ui/widgets/custom_menu.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/widgets/custom_menu_item.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

// A menu subclass that adds A, a separator and B when it is built.
class ThreeItemMenu : public CustomMenu {
 public:
  // Borrowed pointers: the menu owns the items, so these are valid only while it lives.
  CustomMenuItem* a = nullptr;
  CustomMenuItem* separator = nullptr;
  CustomMenuItem* b = nullptr;
  int shows = 0;

 protected:
  ThreeItemMenu() = default;

  // Runs from create() after construction, so the null initialisers above have already run and
  // cannot wipe the pointers stored here.
  void initMenuItems() override {
    addMenuItem(a = new DropDownMenuItem("A"));
    addMenuItem(separator = new CustomMenuItem(CustomMenuItem::Separator{}));
    addMenuItem(b = new DropDownMenuItem("B"));
  }
  void showMenu() override { ++shows; }
};

class CustomMenuTest : public ::testing::Test {
 protected:
  std::unique_ptr<ThreeItemMenu> menu_ = CustomMenu::create<ThreeItemMenu>();
};

TEST_F(CustomMenuTest, ItemsStackFromTheLastUpSoTheFirstIsOnTop) {
  menu_->show(1, QPointF(100, 100));
  EXPECT_EQ(menu_->shows, 1);
  // Height is 30 + 1 + 30 = 61: b starts at 0, the separator at 30 and a at 31.
  EXPECT_EQ(menu_->frame(), QRectF(100, 100, 250, 61));
  EXPECT_EQ(menu_->a->frame(), QRectF(0, 31, 250, 30));
  EXPECT_EQ(menu_->separator->frame(), QRectF(0, 30, 250, 1));
  EXPECT_EQ(menu_->b->frame(), QRectF(0, 0, 250, 30));
}

TEST_F(CustomMenuTest, HiddenItemTakesNoRoomAtTheNextShow) {
  menu_->show(1, QPointF(100, 100));
  // Created after the first show, so it holds only what the second layout logs.
  platform::LogCapture log;
  menu_->setMenuItemHidden(menu_->b, true);
  menu_->show(1, QPointF(100, 100));
  EXPECT_EQ(menu_->frame().height(), 31);
  EXPECT_EQ(menu_->a->frame(), QRectF(0, 1, 250, 30));
  EXPECT_EQ(menu_->separator->frame(), QRectF(0, 0, 250, 1));
  EXPECT_FALSE(menu_->b->isVisible());
  EXPECT_TRUE(log.contains("menuItem title is B hidden"));
  EXPECT_TRUE(log.contains("menuItem title is A, originY = 1.000000"));

  menu_->setMenuItemHidden(menu_->b, false);
  menu_->show(1, QPointF(100, 100));
  EXPECT_EQ(menu_->frame().height(), 61);
  EXPECT_TRUE(menu_->b->isVisible());
}

TEST_F(CustomMenuTest, LayoutIsKeptUntilItemsChange) {
  menu_->show(1, QPointF(100, 100));
  platform::LogCapture log;
  // The layout is still valid, so only the window moves: its upper-left corner goes on the point,
  // giving y = 100 - 61 = 39.
  menu_->show(2, QPointF(100, 100));
  EXPECT_FALSE(log.contains("menuItem title is"));
  EXPECT_EQ(menu_->frame(), QRectF(100, 39, 250, 61));
}

struct PlacementCase {
  int32_t location;
  QPointF origin;
};

// A 250 x 61 menu opened at (500, 400): which corner sits on the point.
TEST_F(CustomMenuTest, LocationPutsTheNamedCornerOnThePoint) {
  // Right corners subtract the width (500 - 250 = 250), upper ones the height (400 - 61 = 339); 0
  // places the menu as 1 does.
  const PlacementCase cases[] = {
      {0, {500, 400}}, {1, {500, 400}}, {2, {500, 339}}, {3, {250, 400}}, {4, {250, 339}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.location);
    menu_->show(c.location, QPointF(500, 400));
    EXPECT_EQ(menu_->frame(), QRectF(c.origin, QSizeF(250, 61)));
  }
}

TEST_F(CustomMenuTest, WidthAndItemHeightResizeTheRows) {
  menu_->setWidth(180);
  EXPECT_EQ(menu_->a->frame().width(), 180);
  EXPECT_EQ(menu_->separator->frame().width(), 250);  // separators keep their frame
  menu_->setMenuItemHeight(24);
  menu_->show(1, QPointF(0, 0));
  // 24 + 1 + 24 = 49, with a starting at 24 + 1 = 25.
  EXPECT_EQ(menu_->frame(), QRectF(0, 0, 180, 49));
  EXPECT_EQ(menu_->a->frame(), QRectF(0, 25, 180, 24));
}

TEST_F(CustomMenuTest, WidthChangedAfterAShowStacksTheRowsAgain) {
  menu_->show(1, QPointF(100, 100));
  menu_->setWidth(180);
  menu_->show(1, QPointF(100, 100));
  EXPECT_EQ(menu_->frame(), QRectF(100, 100, 180, 61));
  EXPECT_EQ(menu_->a->frame(), QRectF(0, 31, 180, 30));
  // Stacking gives the separator the menu's width too, which setWidth() alone does not.
  EXPECT_EQ(menu_->separator->frame(), QRectF(0, 30, 180, 1));
  EXPECT_EQ(menu_->b->frame(), QRectF(0, 0, 180, 30));
}

TEST_F(CustomMenuTest, NullItemIsIgnored) {
  menu_->addMenuItem(nullptr);
  EXPECT_EQ(menu_->menuItems().size(), 3u);
}

TEST_F(CustomMenuTest, ShowsAtTheMenuLevel) {
  menu_->show(1, QPointF(100, 100));
  EXPECT_EQ(ui::windowLevel(menu_.get()), ui::kMenuWindowLevel);
  EXPECT_TRUE(menu_->isWindow());
  EXPECT_TRUE(menu_->isVisible());
  menu_->hide();
  EXPECT_FALSE(menu_->isVisible());
}

}  // namespace
}  // namespace trellis
