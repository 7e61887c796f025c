/*
 * Drives a check button with simulated pointer input and inspects both its state and its rendered
 * pixels. The fixture notes the value of isChecked() at every clicked signal, which makes the
 * order of action and flip visible.
 */
#include "trellis/ui/widgets/check_button.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::Rendering;

class CheckButtonTest : public test::WidgetTest {
 protected:
  CheckButtonTest() : button_(QRectF(20, 20, 150, 30), &window_) {
    button_.setTitle("Remember");
    // The title area sampled below spans the full height, so a border would add its own ink to the
    // title's.
    button_.setBordered(false);
    QObject::connect(&button_, &PushButton::clicked,
                     [this] { seen_.push_back(button_.isChecked()); });
  }

  CheckButton button_;
  std::vector<bool> seen_;
};

TEST_F(CheckButtonTest, ClickSendsTheActionThenFlips) {
  moveToCentre(button_);
  generator_.clickLeftButton();
  EXPECT_TRUE(button_.isChecked());
  generator_.clickLeftButton();
  EXPECT_FALSE(button_.isChecked());
  // Each entry is the value from before its flip: false at the first click, true at the second.
  EXPECT_EQ(seen_, (std::vector<bool>{false, true}));
  // The release does not end the pressed state while the pointer rests on the button.
  EXPECT_EQ(button_.mouseState(), PointerState::kPressed);
}

TEST_F(CheckButtonTest, DisabledOrCancelledClickKeepsTheCheck) {
  button_.setIsChecked(true);
  button_.setEnableState(false);
  moveToCentre(button_);
  generator_.clickLeftButton();
  EXPECT_TRUE(button_.isChecked());

  // Dragging off the button before the release cancels the click.
  button_.setEnableState(true);
  moveToCentre(button_);
  generator_.pressLeftButton();
  moveToEmptySpot();
  generator_.releaseLeftButton();
  EXPECT_TRUE(button_.isChecked());
  // Covers both halves of the test: neither the disabled nor the cancelled click sent the action.
  EXPECT_TRUE(seen_.empty());
}

TEST_F(CheckButtonTest, BoxImageSitsAtFifteenAndTheTitleAfterIt) {
  button_.setIsChecked(true);
  const Rendering checked(&button_);
  // "checkbox_checked.png" is 14 x 14, vertically centred.
  EXPECT_EQ(checked.at(16, 15), QColor(45, 151, 249));
  EXPECT_EQ(checked.at(14, 15).alpha(), 0);
  // The area starts at 44, the sum of the image's x 15, its width 14 and the gap 15.
  EXPECT_TRUE(test::near(checked.inkIn(QRectF(44, 0, 100, 30)), QColor(5, 5, 5)));

  button_.setIsChecked(false);
  EXPECT_EQ(Rendering(&button_).at(16, 15), QColor(Qt::white));
}

TEST_F(CheckButtonTest, TitleColourFollowsTheState) {
  button_.setHoverTitleColor(QColor(200, 0, 0));
  button_.setPressTitleColor(QColor(0, 150, 0));
  const QRectF title_area(44, 0, 100, 30);
  moveToCentre(button_);
  EXPECT_TRUE(test::near(Rendering(&button_).inkIn(title_area), QColor(200, 0, 0)));
  // After a full click the state is still pressed, so the rendering shows the press colour, not
  // the hover colour.
  generator_.clickLeftButton();
  EXPECT_TRUE(test::near(Rendering(&button_).inkIn(title_area), QColor(0, 150, 0)));
  button_.setEnableState(false);
  EXPECT_TRUE(test::near(Rendering(&button_).inkIn(title_area), QColor(161, 161, 164)));
}

}  // namespace
}  // namespace trellis
