#include "trellis/ui/widgets/menu_list.h"

#include <gtest/gtest.h>

#include "platform/ui/window_geometry.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using Journal = std::vector<std::string>;

class RecordingMenuObserver : public QObject, public MenuObserver {
 public:
  RecordingMenuObserver(std::string name, Journal* journal)
      : name_(std::move(name)), journal_(journal) {}
  void OnMenuExited(int64_t index) override {
    journal_->push_back(name_ + " " + std::to_string(index));
  }

 private:
  std::string name_;
  Journal* journal_;
};

class MenuListTest : public ::testing::Test {
 protected:
  MenuListTest() {
    list_.addMenuObserver(&first_);
    list_.addMenuObserver(&second_);
  }

  Journal journal_;
  RecordingMenuObserver first_{"first", &journal_};
  RecordingMenuObserver second_{"second", &journal_};
  MenuList list_;
};

TEST_F(MenuListTest, MenusAreNumberedInOrderAndStartClosed) {
  auto a = list_.addMenu(QRectF(10, 10, 80, 80));
  auto b = list_.addMenu(QRectF(100, 10, 80, 80));
  EXPECT_EQ(a->index(), 0);
  EXPECT_EQ(b->index(), 1);
  EXPECT_FALSE(a->is_show());
  EXPECT_EQ(b->button_frame(), QRectF(100, 10, 80, 80));
  EXPECT_EQ(list_.menu_list().size(), 2u);
}

// The window's lower-left corner is at (1000, 500) on the screen; the open menu at
// (1090, 520, 250, 61) on the screen is (90, 20, 250, 61) in the window.
TEST_F(MenuListTest, OnlyAnOpenMenuWithThePointerOutsideBothFramesExits) {
  auto closed = list_.addMenu(QRectF(0, 0, 10, 10));
  auto open = list_.addMenu(QRectF(10, 10, 80, 80));
  open->set_is_show(true);
  open->set_menu_frame(QRectF(1090, 520, 250, 61));
  const QPointF window_origin(1000, 500);

  list_.judgeMouseInMenu(QPointF(50, 50), window_origin);   // in the button
  list_.judgeMouseInMenu(QPointF(200, 40), window_origin);  // in the menu
  list_.judgeMouseInMenu(QPointF(90, 20), window_origin);   // the menu's lower-left corner
  EXPECT_TRUE(journal_.empty());

  list_.judgeMouseInMenu(QPointF(340, 40), window_origin);  // the menu's right edge: outside
  EXPECT_EQ(journal_, (Journal{"first 1", "second 1"}));
}

TEST_F(MenuListTest, ClearTellsEveryMenuThenForgetsEverything) {
  list_.addMenu(QRectF());
  list_.addMenu(QRectF());
  list_.clear();
  EXPECT_EQ(journal_, (Journal{"first 0", "second 0", "first 1", "second 1"}));
  EXPECT_TRUE(list_.menu_list().empty());
  list_.notifyMenuExit(3);
  EXPECT_EQ(journal_.size(), 4u);
}

TEST_F(MenuListTest, RemovedOrDestroyedObserversAreNotCalled) {
  list_.removeMenuObserver(&first_);
  auto* gone = new RecordingMenuObserver("gone", &journal_);
  list_.addMenuObserver(gone);
  delete gone;
  list_.notifyMenuExit(0);
  EXPECT_EQ(journal_, (Journal{"second 0"}));
}

TEST(MenuListLifetimeTest, DestructionTellsTheObserversThatEveryMenuExited) {
  Journal journal;
  RecordingMenuObserver observer("observer", &journal);
  {
    MenuList list;
    list.addMenuObserver(&observer);
    list.addMenu(QRectF());
  }
  EXPECT_EQ(journal, (Journal{"observer 0"}));
}

// The panel's flow: a button opens its menu beside itself; the pointer moves from the button
// into the menu, then away from both. The panel asks the list at every move.
class MenuListPanelTest : public test::WidgetTest {
 protected:
  MenuListPanelTest()
      : button_(QRectF(20, 200, 80, 40), &window_), menu_(CustomMenu::create<CustomMenu>()) {
    menu_->addMenuItem(new DropDownMenuItem("A"));
    menu_->addMenuItem(new DropDownMenuItem("B"));
    button_.setCustomMenu(menu_.get());
    // Upper-left corner of the menu on the button's upper-right corner.
    button_.setCustomMenuPointLocation(2);
    button_.setCustomMenuPoint(ui::windowToScreen(&window_, QPointF(100, 240)));
    button_.setOneMenu(list_.addMenu(button_.frame()));
    list_.addMenuObserver(&button_);
  }

  void judge() {
    list_.judgeMouseInMenu(generator_.locationInWindow(), ui::windowFrame(&window_).topLeft());
  }

  CustomButton button_;
  std::unique_ptr<CustomMenu> menu_;
  MenuList list_;
};

TEST_F(MenuListPanelTest, PointerFromTheButtonIntoTheMenuKeepsItOpenAndOutsideBothClosesIt) {
  moveToCentre(button_);
  ASSERT_TRUE(menu_->isVisible());
  judge();

  // Into the menu (window point (150, 230) is inside its 250 x 60 frame below the point).
  generator_.moveMouseTo(QPointF(150, 230));
  judge();
  EXPECT_TRUE(menu_->isVisible());
  EXPECT_TRUE(list_.menu_list()[0]->is_show());
  EXPECT_EQ(button_.mouseState(), PointerState::kHover);

  generator_.moveMouseTo(QPointF(50, 50));
  judge();
  EXPECT_FALSE(menu_->isVisible());
  EXPECT_FALSE(list_.menu_list()[0]->is_show());
  EXPECT_EQ(button_.mouseState(), PointerState::kNormal);
}

}  // namespace
}  // namespace trellis
