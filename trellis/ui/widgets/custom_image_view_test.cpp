/*
 * Drives a CustomImageView in a test window with generated pointer events and checks which image
 * it ends up showing. The fixture's slot stores the view's state during clicked, which lets the
 * tests check the order of state change and signal. Most checks compare image names; where the
 * name alone would not tell, they compare the pixels.
 */
#include "trellis/ui/widgets/custom_image_view.h"

#include <gtest/gtest.h>

#include "trellis/base/resources.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

class CustomImageViewTest : public test::WidgetTest {
 protected:
  CustomImageViewTest() : view_(QRectF(20, 20, 40, 40), &window_) {
    QObject::connect(&view_, &CustomImageView::clicked,
                     [this] { state_at_click_ = view_.mouseState(); });
  }

  void useCloseImages() {
    view_.setImageOnMouseType("close_normal.png", "close_hover.png", "close_press.png");
  }

  CustomImageView view_;
  // Starts at -1, which is no pointer state, so a signal that never came cannot pass for kNormal.
  int32_t state_at_click_ = -1;
};

TEST_F(CustomImageViewTest, ShowsTheImageOfItsState) {
  useCloseImages();
  EXPECT_EQ(view_.imageName(), "close_normal.png");
  EXPECT_FALSE(view_.image().isNull());
  moveToCentre(view_);
  EXPECT_EQ(view_.imageName(), "close_hover.png");
  generator_.pressLeftButton();
  EXPECT_EQ(view_.imageName(), "close_press.png");
  // The state is set before the action is sent.
  EXPECT_EQ(state_at_click_, PointerState::kPressed);
  generator_.releaseLeftButton();
  moveToEmptySpot();
  EXPECT_EQ(view_.imageName(), "close_normal.png");
}

TEST_F(CustomImageViewTest, NothingChangesBeforeTheImagesAreSet) {
  loadImage(view_, "checkbox.png");
  const QImage before = view_.image();
  moveToCentre(view_);
  // The state is tracked even without image names; only the loading is held back.
  EXPECT_EQ(view_.mouseState(), PointerState::kHover);
  EXPECT_EQ(view_.image(), before);
}

TEST_F(CustomImageViewTest, WithoutIsAutoOnlyTheButtonMovesIt) {
  useCloseImages();
  view_.setIsAuto(false);
  moveToCentre(view_);
  EXPECT_EQ(view_.imageName(), "close_normal.png");
  generator_.pressLeftButton();
  // The press still sends the action, but with isAuto off it leaves the state alone.
  EXPECT_EQ(state_at_click_, PointerState::kNormal);
  generator_.releaseLeftButton();

  CustomButton row(QRectF(100, 100, 200, 40), &window_);
  row.show();
  row.addMouseObserver(&view_);
  moveToCentre(row);
  EXPECT_EQ(view_.imageName(), "close_hover.png");
}

TEST_F(CustomImageViewTest, MissingImageKeepsTheOneShown) {
  useCloseImages();
  // Only the hover name differs, so the pointer entering the view is what triggers the failing
  // load.
  view_.setImageOnMouseType("close_normal.png", "no_such_image.png", "close_press.png");
  const QImage normal = view_.image();
  moveToCentre(view_);
  EXPECT_EQ(view_.image(), normal);
}

}  // namespace
}  // namespace trellis
