/*
 * Renders OperiateButton to pixels and drives it with a simulated pointer, pinning both its look
 * by state and its reaction to entering, pressing and leaving. The first fixture holds one button
 * in the test window, and sample points are relative to that button. Some tests store a state
 * directly through setButtonState(), others reach it by moving the pointer. The menu fixture adds
 * a hover menu and a MenuList; after the pointer leaves the button, its test calls judge() to hand
 * the position to the list, whose exit report resets the button.
 */
#include "trellis/ui/widgets/operiate_button.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"
#include "platform/ui/window_geometry.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"
#include "trellis/ui/widgets/menu_list.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::near;
using test::Rendering;

// Ends of the hot gradient. The checked checkbox image is expected to contain exactly the left
// colour too, so kHotLeft also serves as the probe for that image.
const QColor kHotLeft(45, 151, 249);
const QColor kHotRight(71, 179, 251);

// A 100 x 40 button without border or title: (50, 20) is its middle, (2, 20) near its left edge.
class OperiateButtonTest : public test::WidgetTest {
 protected:
  // The button covers x 20..120 and y 20..60 of the window. The border is off because buttons
  // start bordered and several samples lie right on the edge.
  OperiateButtonTest() : button_(QRectF(20, 20, 100, 40), &window_) { button_.setBordered(false); }

  OperiateButton button_;
};

TEST_F(OperiateButtonTest, BackgroundByState) {
  EXPECT_EQ(Rendering(&button_).at(50, 20), QColor(Qt::white));
  EXPECT_EQ(Rendering(&button_).at(50, 0).alpha(), 0);  // white is inset by one point
  button_.setButtonState(PointerState::kHover);
  const Rendering hover(&button_);
  EXPECT_TRUE(near(hover.at(0, 20), kHotLeft));
  EXPECT_TRUE(near(hover.at(99, 20), kHotRight));
  EXPECT_TRUE(near(hover.at(50, 0), hover.at(50, 20)));  // the gradient fills the bounds
}

TEST_F(OperiateButtonTest, AlwaysHotLooksHoveredInStateZero) {
  button_.setIsBackgroundAlwaysHot(true);
  const Rendering r(&button_);
  EXPECT_TRUE(near(r.at(0, 20), kHotLeft));
  EXPECT_TRUE(near(r.at(99, 20), kHotRight));
}

// The hover state is stored before disabling, so the grey look is shown to win over a hot state.
TEST_F(OperiateButtonTest, DisabledDrawsGreyBackgroundDisabledImageAndGreyTitleInAnyState) {
  button_.setButtonImage("close_normal.png", "close_hover.png", "close_press.png");
  button_.setDisableImage("checkbox_checked.png");
  button_.setTitle("Zoom");
  button_.setButtonState(PointerState::kHover);
  button_.setEnableState(false);
  const Rendering r(&button_);
  EXPECT_EQ(r.at(2, 20), QColor(246, 246, 246));
  // The disabled image, 14 x 14, centred over the title: its blue shows at (44..56, 14..26).
  EXPECT_EQ(r.at(52, 16), kHotLeft);

  // A second button without images, since a centred image would cover part of the title being
  // sampled.
  OperiateButton title_only(QRectF(0, 0, 100, 40));
  title_only.setTitle("Zoom");
  title_only.setEnableState(false);
  const QColor grey = colors::disabledText();
  EXPECT_TRUE(near(
      Rendering(&title_only).farthestFrom(QRectF(20, 5, 60, 30), QColor(246, 246, 246)), grey, 24))
      << grey.name().toStdString();
}

TEST_F(OperiateButtonTest, StateImageIsCentredOverTheBackground) {
  button_.setButtonImage("checkbox.png", "checkbox_checked.png", "checkbox_checked.png");
  EXPECT_EQ(Rendering(&button_).at(52, 16), QColor(Qt::white));
  moveToCentre(button_);
  // Exact equality proves the image is on top: a linear gradient from red 45 to red 71 would have
  // reached about 59 at x = 52.
  EXPECT_EQ(Rendering(&button_).at(52, 16), kHotLeft);
}

TEST_F(OperiateButtonTest, WholeImageModeDrawsOnlyTheStateImage) {
  platform::LogCapture log;
  // The image for the current state is chosen and logged at once, without a pointer event, so the
  // log capture has to exist before this call.
  button_.setBackgroundImage("checkbox.png", "checkbox_checked.png", "close_press.png");
  EXPECT_EQ(button_.backgroundImageName(), "checkbox.png");
  EXPECT_TRUE(log.contains("now image is checkbox.png"));
  // No background of its own: outside the image the button is empty, also when hot.
  EXPECT_EQ(Rendering(&button_).at(2, 20).alpha(), 0);
  moveToCentre(button_);
  EXPECT_EQ(button_.backgroundImageName(), "checkbox_checked.png");
  const Rendering hot(&button_);
  EXPECT_EQ(hot.at(2, 20).alpha(), 0);
  EXPECT_EQ(hot.at(52, 16), kHotLeft);

  generator_.pressLeftButton();
  EXPECT_EQ(button_.backgroundImageName(), "close_press.png");
  generator_.releaseLeftButton();
  // An unknown state falls back to the normal image, even right after a click.
  button_.setButtonState(9);
  EXPECT_EQ(button_.backgroundImageName(), "checkbox.png");
  button_.setDisableImage("close_normal.png");
  button_.setEnableState(false);
  EXPECT_EQ(button_.backgroundImageName(), "close_normal.png");

  // The button is still disabled here, so leaving whole-image mode brings back the grey
  // background, not the white one.
  button_.setButtonImage("checkbox.png", "", "");
  EXPECT_FALSE(button_.isBgImage());
  EXPECT_EQ(Rendering(&button_).at(2, 20), QColor(246, 246, 246));
}

TEST_F(OperiateButtonTest, PressTakesThePressedStateAndTheActionFiresOnRelease) {
  int clicks = 0;
  QObject::connect(&button_, &PushButton::clicked, [&] { ++clicks; });
  int enters = 0;
  QObject::connect(&button_, &OperiateButton::entered, [&] { ++enters; });
  moveToCentre(button_);
  EXPECT_EQ(enters, 1);
  generator_.pressLeftButton();
  // Here the press itself already sets the pressed state, while PushButton::mousePressEvent()
  // alone leaves the state as it was; the action still waits for the release.
  EXPECT_EQ(button_.mouseState(), PointerState::kPressed);
  EXPECT_EQ(clicks, 0);
  generator_.releaseLeftButton();
  EXPECT_EQ(clicks, 1);
  moveToEmptySpot();
  EXPECT_EQ(button_.mouseState(), PointerState::kNormal);
}

TEST_F(OperiateButtonTest, TitleColourByState) {
  OperiateButton button(QRectF(0, 0, 100, 40));
  button.setBordered(false);
  button.setTitle("Open");
  // The hover colour is nearly black so that it can't be mistaken for the white pressed colour in
  // the check below.
  button.setTitleColor(QColor(79, 79, 79), QColor(1, 2, 3), Qt::white);
  const QRectF text(20, 5, 60, 30);
  EXPECT_TRUE(near(Rendering(&button).farthestFrom(text, Qt::white), QColor(79, 79, 79), 24));
  // Hover uses the pressed colour, not the hover one.
  button.setButtonState(PointerState::kHover);
  EXPECT_TRUE(near(Rendering(&button).farthestFrom(text, kHotLeft), Qt::white, 24));
}

// The panel's menu flow with the operation button: leaving the button toward its open menu
// keeps the state until the menu list reports the pointer outside both.
class OperiateButtonMenuTest : public OperiateButtonTest {
 protected:
  // The anchor (120, 60) is the button's bottom right corner in window coordinates. The list gets
  // the button's frame as the area belonging to the menu, and the button as observer, which is how
  // OnMenuExited() reaches it.
  OperiateButtonMenuTest() : menu_(CustomMenu::create<CustomMenu>()) {
    menu_->addMenuItem(new DropDownMenuItem("A"));
    button_.setCustomMenu(menu_.get());
    button_.setCustomMenuPointLocation(2);
    button_.setCustomMenuPoint(ui::windowToScreen(&window_, QPointF(120, 60)));
    button_.setOneMenu(list_.addMenu(button_.frame()));
    list_.addMenuObserver(&button_);
  }

  void judge() {
    list_.judgeMouseInMenu(generator_.locationInWindow(), ui::windowFrame(&window_).topLeft());
  }

  // Destruction runs list_, then menu_, then button_ from the base fixture, so the button outlives
  // both.
  std::unique_ptr<CustomMenu> menu_;
  MenuList list_;
};

TEST_F(OperiateButtonMenuTest, LeavingWithTheMenuOpenKeepsTheStateUntilTheListSaysOut) {
  moveToCentre(button_);
  ASSERT_TRUE(menu_->isVisible());
  // The menu's top left corner is expected 30 points above the anchor at the same x.
  EXPECT_EQ(menu_->frame().topLeft(), ui::windowToScreen(&window_, QPointF(120, 30)));

  generator_.moveMouseTo(QPointF(200, 45));  // into the menu
  judge();
  EXPECT_EQ(button_.mouseState(), PointerState::kHover);
  // The state and the pointer flag part ways here: the flag drops on exit, while hover stays as
  // long as the menu is in use.
  EXPECT_FALSE(button_.isMouseInButton());
  EXPECT_TRUE(button_.oneMenu()->is_show());
  EXPECT_TRUE(menu_->isVisible());

  generator_.moveMouseTo(QPointF(200, 200));  // outside both
  judge();
  EXPECT_EQ(button_.mouseState(), PointerState::kNormal);
  EXPECT_FALSE(menu_->isVisible());
  EXPECT_FALSE(button_.oneMenu()->is_show());
}

TEST_F(OperiateButtonMenuTest, MenuExitWhileThePointerIsInTheButtonChangesNothing) {
  moveToCentre(button_);
  // The report is sent by hand while isMouseInButton() is still true, and that flag is what makes
  // the button ignore it.
  button_.OnMenuExited(0);
  EXPECT_EQ(button_.mouseState(), PointerState::kHover);
  EXPECT_TRUE(menu_->isVisible());
}

TEST_F(OperiateButtonMenuTest, DestroyingTheButtonClosesItsMenu) {
  auto* owner = new OperiateButton(QRectF(200, 20, 50, 50), &window_);
  owner->setCustomMenu(menu_.get());
  // Shown directly, without hovering, so closing it can only come from the destructor. The fixture
  // owns the menu, which therefore can still be queried after the delete.
  menu_->show(1, QPointF(600, 500));
  ASSERT_TRUE(menu_->isVisible());
  delete owner;
  EXPECT_FALSE(menu_->isVisible());
}

}  // namespace
}  // namespace trellis
