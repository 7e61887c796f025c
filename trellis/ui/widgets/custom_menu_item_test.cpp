/*
 * Checks menu rows by drawing them into a `Rendering` and comparing pixels. Most tests set the
 * pointer state by hand, so background, ink and separator are checked apart from real events. The
 * `PopupMenuItemTest` fixture supplies a 250 x 30 row with a title and a shortcut for the column
 * positions. The last test instead puts a row into the fixture's window and drives it with
 * generated pointer events, because there the order of state changes and `clicked` matters.
 */
#include "trellis/ui/widgets/custom_menu_item.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/drop_down_menu_item.h"
#include "trellis/ui/widgets/popup_menu_item.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::Rendering;

TEST(CustomMenuItemTest, BackgroundByState) {
  DropDownMenuItem item("Open");
  item.setFrame(QRectF(0, 0, 200, 30));
  EXPECT_EQ(Rendering(&item).at(2, 2), QColor(Qt::white));
  item.setButtonState(PointerState::kHover);
  const Rendering hot(&item);
  // The gradient runs from left to right, so the two ends of the 200-point row show its two end
  // colours.
  EXPECT_TRUE(test::near(hot.at(0, 2), QColor(45, 151, 249)));
  EXPECT_TRUE(test::near(hot.at(199, 2), QColor(71, 179, 251)));
}

TEST(CustomMenuItemTest, SeparatorIsOneGreyPoint) {
  CustomMenuItem separator(CustomMenuItem::Separator{});
  separator.setFrame(QRectF(0, 0, 200, CustomMenuItem::sepatorHeight));
  EXPECT_TRUE(separator.isSeparatorItem());
  // Hover would give an ordinary row the gradient; the separator has to stay grey.
  separator.setButtonState(PointerState::kHover);
  EXPECT_EQ(Rendering(&separator).at(100, 0), QColor(229, 229, 229));
}

// Titles drawn over the white or gradient row: the darkest or lightest pixel tells the ink.
TEST(CustomMenuItemTest, DropDownTitleIsCentredInGreyOrWhite) {
  DropDownMenuItem item("Bookmarks");
  item.setFrame(QRectF(0, 0, 200, 30));
  const Rendering normal(&item);
  EXPECT_FALSE(normal.anyOtherThan(QRectF(0, 0, 40, 30), Qt::white));
  EXPECT_FALSE(normal.anyOtherThan(QRectF(160, 0, 40, 30), Qt::white));
  const QRectF middle(60, 0, 80, 30);
  EXPECT_TRUE(test::near(normal.farthestFrom(middle, Qt::white), QColor(79, 79, 79), 12));

  item.setButtonState(PointerState::kHover);
  const Rendering hot(&item);
  // White is sought against the gradient's middle colour: (45 + 71) / 2 = 58, (151 + 179) / 2 =
  // 165, (249 + 251) / 2 = 250.
  EXPECT_TRUE(test::near(hot.farthestFrom(middle, QColor(58, 165, 250)), Qt::white, 12));
}

class PopupMenuItemTest : public test::WidgetTest {
 protected:
  PopupMenuItemTest() : item_(0, "Bookmark this page", "Ctrl+D") {
    item_.setFrame(QRectF(0, 0, 250, 30));
  }

  PopupMenuItem item_;
};

// The tick ("hook.png", 16 x 16) sits at x = 3, vertically centred: (3..19, 7..23).
TEST_F(PopupMenuItemTest, TickOnlyInStateOne) {
  const QRectF tick_area(3, 7, 16, 16);
  EXPECT_FALSE(Rendering(&item_).anyOtherThan(tick_area, Qt::white));
  item_.setItemState(1);
  EXPECT_TRUE(Rendering(&item_).anyOtherThan(tick_area, Qt::white));
}

TEST_F(PopupMenuItemTest, TitleStartsAtThirtyAndTheShortcutEndsTwentyBeforeTheEdge) {
  const Rendering r(&item_);
  EXPECT_FALSE(r.anyOtherThan(QRectF(0, 0, 30, 30), Qt::white));
  EXPECT_TRUE(r.anyOtherThan(QRectF(30, 0, 40, 30), Qt::white));
  EXPECT_TRUE(r.anyOtherThan(QRectF(190, 0, 40, 30), Qt::white));
  // The shortcut's right edge is at 250 - 20 = 230; the check starts one point further, at 231.
  EXPECT_FALSE(r.anyOtherThan(QRectF(231, 0, 19, 30), Qt::white));
}

TEST_F(PopupMenuItemTest, ActionFiresOnRelease) {
  auto* item = new PopupMenuItem("Print", "", &window_);
  item->setFrame(QRectF(0, 0, 250, 30));
  item->show();
  int clicks = 0;
  QObject::connect(item, &PushButton::clicked, [&] { ++clicks; });
  moveToCentre(*item);
  EXPECT_EQ(item->mouseState(), PointerState::kHover);
  generator_.pressLeftButton();
  EXPECT_EQ(clicks, 0);
  generator_.releaseLeftButton();
  EXPECT_EQ(clicks, 1);
  // Releasing over the row does not bring hover back: the state stays pressed until the pointer
  // leaves.
  EXPECT_EQ(item->mouseState(), PointerState::kPressed);
  moveToEmptySpot();
  EXPECT_EQ(item->mouseState(), PointerState::kNormal);
}

}  // namespace
}  // namespace trellis
