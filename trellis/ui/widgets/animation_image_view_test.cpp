#include "trellis/ui/widgets/animation_image_view.h"

#include <gtest/gtest.h>

#include <numbers>

#include "platform/base/main_thread.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

// A 20 x 20 image, transparent but for a red mark at the middle of its top edge.
QImage markedImage() {
  QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  for (int y = 0; y < 4; ++y) {
    for (int x = 8; x < 12; ++x) {
      image.setPixelColor(x, y, Qt::red);
    }
  }
  return image;
}

TEST(AnimationImageViewTest, TurnsOnATimerOfTwoTenthsOfASecond) {
  AnimationImageView view(QRectF(0, 0, 20, 20));
  EXPECT_TRUE(view.timer().isActive());
  EXPECT_EQ(view.timer().interval(), 200);
  EXPECT_EQ(view.angle(), 0);
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return view.angle() > 0; }, 5000));
  EXPECT_NEAR(std::fmod(view.angle(), 0.3), 0, 1e-9);
}

TEST(AnimationImageViewTest, StepsWrapOnceAFullTurnIsPassed) {
  AnimationImageView view(QRectF(0, 0, 20, 20));
  for (int i = 0; i < 20; ++i) {
    view.advance();
  }
  EXPECT_NEAR(view.angle(), 6.0, 1e-9);
  view.advance();  // 6.3 is past 2π
  EXPECT_NEAR(view.angle(), 6.3 - 2 * std::numbers::pi, 1e-9);
  view.setImage(markedImage());
  EXPECT_EQ(view.angle(), 0);
}

TEST(AnimationImageViewTest, TurnsClockwise) {
  AnimationImageView view(QRectF(0, 0, 20, 20));
  view.setImage(markedImage());
  EXPECT_EQ(test::Rendering(&view).at(10, 18), QColor(Qt::red));
  // Five steps are 1.5 radians, close to a quarter turn: the mark moves to the right edge.
  for (int i = 0; i < 5; ++i) {
    view.advance();
  }
  const test::Rendering turned(&view);
  EXPECT_EQ(turned.at(10, 18).alpha(), 0);
  EXPECT_EQ(turned.at(17, 10).red(), 255);
  EXPECT_EQ(turned.at(2, 10).alpha(), 0);
}

}  // namespace
}  // namespace trellis
