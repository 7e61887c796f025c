/*
 * Checks the click cycle of PushButton through ThreeStateButton, a subclass, with a simulated
 * pointer. The fixture's handler counts clicks and records the state seen during the action, which
 * shows the order of signal and state change.
 */
#include "trellis/ui/widgets/push_button.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/test_support/widget_test.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

class PushButtonTest : public test::WidgetTest {
 protected:
  PushButtonTest() : button_(QRectF(20, 20, 100, 30), &window_) {
    QObject::connect(&button_, &PushButton::clicked, [this] {
      ++clicks_;
      state_at_click_ = button_.mouseState();
    });
  }

  ThreeStateButton button_;
  int clicks_ = 0;
  int32_t state_at_click_ = -1;
};

TEST_F(PushButtonTest, ClickFiresOnReleaseAndLeavesThePressedStateUntilExit) {
  moveToCentre(button_);
  EXPECT_EQ(button_.mouseState(), PointerState::kHover);

  generator_.pressLeftButton();
  EXPECT_EQ(clicks_, 0);
  generator_.releaseLeftButton();
  EXPECT_EQ(clicks_, 1);
  // The action runs before the button takes the pressed state.
  EXPECT_EQ(state_at_click_, PointerState::kHover);
  EXPECT_EQ(button_.mouseState(), PointerState::kPressed);

  moveToEmptySpot();
  EXPECT_EQ(button_.mouseState(), PointerState::kNormal);
}

// The press arms the click, but the release point fails the rect() check, so performClick() isn't
// reached.
TEST_F(PushButtonTest, ReleaseOutsideSendsNothing) {
  moveToCentre(button_);
  generator_.pressLeftButton();
  moveToEmptySpot();
  generator_.releaseLeftButton();
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(button_.mouseState(), PointerState::kNormal);
}

TEST_F(PushButtonTest, DisabledButtonSendsNothing) {
  button_.setEnabled(false);
  moveToCentre(button_);
  generator_.clickLeftButton();
  // Calls the click directly as well, because performClick() has its own enabled check apart from
  // the pointer path.
  button_.performClick();
  EXPECT_EQ(clicks_, 0);
}

TEST_F(PushButtonTest, AnActionThatDestroysTheButtonEndsTheClick) {
  auto* doomed = new ThreeStateButton(QRectF(200, 20, 100, 30), &window_);
  doomed->show();
  // Deletes the sender inside its own signal; the release handler must then return without
  // touching the button.
  QObject::connect(doomed, &PushButton::clicked, [doomed] { delete doomed; });
  QPointer<ThreeStateButton> watch(doomed);
  moveToCentre(*doomed);
  generator_.clickLeftButton();
  EXPECT_TRUE(watch.isNull());
}

}  // namespace
}  // namespace trellis
