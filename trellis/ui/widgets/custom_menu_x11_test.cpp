#include "trellis/ui/widgets/custom_menu.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

#include "platform/base/main_thread.h"
#include "platform/ui/key_window_tracker.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/base_window.h"
#include "trellis/ui/test_support/real_pointer.h"
#include "trellis/ui/test_support/recording_view.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"

namespace trellis {
namespace {

void wait(int ms) {
  platform::runMainLoopUntil([] { return false; }, ms);
}

// A popup that closes itself when the user turns to another window, as the bubbles do.
class ClosingPopup : public BaseWindow {
 protected:
  using BaseWindow::BaseWindow;

  // BaseWindow:
  std::unique_ptr<BaseView> getContentView(const QRectF& content_rect) override {
    setIsRegisterKeyState(true);
    return BaseView::create<test::RecordingView>(QRectF(QPointF(), content_rect.size()),
                                                 test::ViewOptions{});
  }
  void windowDidResignKey(QWidget*) override {
    if (isVisible()) {
      close();
    }
  }
};

// Under a window manager, with the real pointer: a button of a popup that closes on focus loss
// opens a hover menu; a click on an item runs the item's action once and leaves the focus with
// the popup, which then closes by its own rule when the user clicks into another window.
TEST(CustomMenuX11Test, ClickOnAnItemOfAPopupsMenuRunsItAndKeepsThePopup) {
  QWidget other(nullptr, Qt::Window);
  other.setGeometry(1200, 200, 300, 200);
  other.show();
  ASSERT_TRUE(ui::test::waitUntilExposed(other));

  std::unique_ptr<ClosingPopup> popup =
      BaseWindow::create<ClosingPopup>(QRectF(300, 300, 300, 200));
  auto* button = new CustomButton(QRectF(20, 20, 100, 40));
  popup->contentView()->addSubview(button);
  std::unique_ptr<CustomMenu> menu = CustomMenu::create<CustomMenu>();
  auto* item = new DropDownMenuItem("A");
  menu->addMenuItem(item);
  int item_clicks = 0;
  QObject::connect(item, &CustomMenuItem::clicked, [&] { ++item_clicks; });
  button->setCustomMenu(menu.get());
  button->setCustomMenuPointLocation(1);
  button->setCustomMenuPoint(QPointF(420, 320));  // beside the button's right edge

  ui::orderFront(popup.get(), true);
  ASSERT_TRUE(ui::test::waitUntilExposed(*popup));
  test::realPointerTo(QPointF(500, 450), true);
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return ui::KeyWindowTracker::instance().keyWindow() == popup.get(); }, 10000));

  test::realPointerTo(QPointF(370, 340), false);  // onto the button
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return menu->isVisible(); }, 10000));
  ASSERT_TRUE(ui::test::waitUntilExposed(*menu));
  wait(300);  // the window manager would hand the focus over by now, should it do so
  EXPECT_FALSE(menu->isActiveWindow());

  test::realPointerTo(QPointF(500, 335), true);  // on the item
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return item_clicks > 0; }, 5000));
  wait(500);
  EXPECT_EQ(item_clicks, 1);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(ui::KeyWindowTracker::instance().keyWindow(), popup.get());

  test::realPointerTo(QPointF(1350, 780), true);  // into the other window
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !popup->isVisible(); }, 10000));
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !menu->isVisible(); }, 10000));
  EXPECT_EQ(item_clicks, 1);
}

}  // namespace
}  // namespace trellis
