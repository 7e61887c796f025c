/*
 * Checks the layout of the icon and caption, how they follow the pointer, and that the caption
 * does not swallow presses.
 */
#include "trellis/ui/widgets/control_button.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

class ControlButtonTest : public test::WidgetTest {
 protected:
  ControlButtonTest()
      : button_(QRectF(20, 20, 80, 80),
                "History",
                "close_normal.png",
                "close_hover.png",
                &window_) {}

  ControlButton button_;
};

TEST_F(ControlButtonTest, IconAboveCaption) {
  // The icon covers y 33 to 65 and the caption y 15 to 28, which leaves a gap of 5 between them.
  EXPECT_EQ(button_.imageView()->frame(), QRectF(23, 33, 32, 32));
  EXPECT_EQ(button_.label()->frame(), QRectF(0, 15, 80, 13));
  // The constructor sets no text colour, so this is the label's own default; it has to match the
  // grey that setMouseState() restores.
  EXPECT_EQ(button_.label()->textColor(), QColor(79, 79, 79));
  EXPECT_EQ(button_.label()->alignment(), TextAlignment::kCenter);
  EXPECT_EQ(button_.background_radius(), 5.0);
  EXPECT_EQ(button_.imageView()->imageName(), "close_normal.png");
}

TEST_F(ControlButtonTest, HotStatesShowTheHotIconAndAWhiteCaption) {
  moveToCentre(button_);
  EXPECT_EQ(button_.imageView()->imageName(), "close_hover.png");
  EXPECT_EQ(button_.label()->textColor(), QColor(Qt::white));
  generator_.pressLeftButton();
  // Hover and pressed are both hot, so the press changes neither icon nor caption.
  EXPECT_EQ(button_.imageView()->imageName(), "close_hover.png");
  generator_.releaseLeftButton();
  // The release alone keeps the pressed state; leaving the button is what brings the normal look
  // back.
  moveToEmptySpot();
  EXPECT_EQ(button_.imageView()->imageName(), "close_normal.png");
  EXPECT_EQ(button_.label()->textColor(), QColor(79, 79, 79));
}

TEST_F(ControlButtonTest, PressOnTheCaptionPressesTheButton) {
  int clicks = 0;
  QObject::connect(&button_, &CustomButton::clicked, [&] { ++clicks; });
  // The pointer is over the child view here, so the press has to pass from the label to the
  // button.
  moveToCentre(*button_.label());
  generator_.clickLeftButton();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace trellis
