/*
 * Drives an image button with generated pointer events to check which image name each state
 * selects, then renders it to check placement and border. The fixture gives each state a different
 * image, so a wrong choice shows in the name.
 */
#include "trellis/ui/widgets/image_button.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::Rendering;

class ImageButtonTest : public test::WidgetTest {
 protected:
  ImageButtonTest() : button_(QRectF(20, 20, 30, 30), &window_) {
    button_.setNormalImageName("close_normal.png");
    button_.setHoverImageName("close_hover.png");
    button_.setPressImageName("close_press.png");
    button_.setDisableImageName("checkbox.png");
  }

  ImageButton button_;
};

TEST_F(ImageButtonTest, ShowsTheImageOfTheState) {
  EXPECT_EQ(button_.currentImageName(), "close_normal.png");
  moveToCentre(button_);
  EXPECT_EQ(button_.currentImageName(), "close_hover.png");
  generator_.clickLeftButton();
  EXPECT_EQ(button_.currentImageName(), "close_press.png");
  // The state is still pressed from the click, so this also shows that disabled comes first.
  button_.setEnableState(false);
  EXPECT_EQ(button_.currentImageName(), "checkbox.png");
}

TEST_F(ImageButtonTest, ImageIsCentredAtItsOwnSize) {
  button_.setBordered(false);
  button_.setNormalImageName("checkbox_checked.png");  // 14 x 14, blue
  const Rendering r(&button_);
  // The 30 x 30 button holds the box at (8, 8); away from its tick and rounded corners.
  EXPECT_EQ(r.at(19, 10), QColor(45, 151, 249));
  // The box starts at (30 - 14) / 2 = 8 and ends before 22, so x = 9 lies inside it, while x = 7
  // and y = 23 below fall outside.
  EXPECT_EQ(r.at(9, 15), QColor(45, 151, 249));
  EXPECT_EQ(r.at(7, 15).alpha(), 0);
  EXPECT_EQ(r.at(15, 23).alpha(), 0);
}

TEST_F(ImageButtonTest, MissingImageDrawsOnlyTheBorder) {
  button_.setNormalImageName("no_such_image.png");
  const Rendering r(&button_);
  EXPECT_EQ(r.at(15, 0), QColor(153, 153, 153));
  // Inside the border and clear of its rounded corners.
  EXPECT_FALSE(r.anyOtherThan(QRectF(6, 6, 18, 18), Qt::transparent));

  button_.setBordered(false);
  // With neither border nor image, the button leaves its whole area transparent.
  EXPECT_FALSE(Rendering(&button_).anyOtherThan(button_.rect(), Qt::transparent));
}

}  // namespace
}  // namespace trellis
