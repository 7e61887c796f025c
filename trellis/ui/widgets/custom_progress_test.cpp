/*
 * Renders a 200 x 10 bar at several percentages and samples pixels along it, also checking the log
 * line that goes with a fill. The bar needs no window, and each test starts from a fresh one at 0
 * percent with no title.
 */
#include "trellis/ui/widgets/custom_progress.h"

#include <gtest/gtest.h>

#include "platform/base/log_capture.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::near;
using test::Rendering;

const QColor kTrack(220, 220, 220);

class CustomProgressTest : public ::testing::Test {
 protected:
  CustomProgressTest() : bar_(QRectF(0, 0, 200, 10)) {}

  CustomProgress bar_;
};

TEST_F(CustomProgressTest, EmptyBarDrawsOnlyTheGreyTrack) {
  platform::LogCapture log;
  const Rendering r(&bar_);
  EXPECT_EQ(r.at(10, 5), kTrack);
  EXPECT_EQ(r.at(190, 5), kTrack);
  EXPECT_FALSE(log.contains("[customProgress"));
}

TEST_F(CustomProgressTest, FullBarCoversTheTrackWithTheGradient) {
  bar_.setPercent(100);
  const Rendering r(&bar_);
  EXPECT_TRUE(near(r.at(5, 5), QColor(45, 151, 249), 4));
  EXPECT_TRUE(near(r.at(194, 5), QColor(71, 179, 251), 4));
  // The track's rounded corners clip everything.
  EXPECT_EQ(r.at(0, 0).alpha(), 0);
}

TEST_F(CustomProgressTest, FillCoversItsShareOfTheWidthAndLogs) {
  platform::LogCapture log;
  bar_.setPercent(25);
  const Rendering r(&bar_);
  // The gradient spans only the filled 50 points, so x = 10 is already a fifth of the way in:
  // green has moved from 151 to about 157, hence the wider tolerance.
  EXPECT_TRUE(near(r.at(10, 5), QColor(45, 151, 249), 6));
  EXPECT_EQ(r.at(100, 5), kTrack);
  EXPECT_TRUE(log.contains(
      "[customProgress totalwidth = 200.000000, width = 50.000000, percent_ = 25.000000"));
}

TEST_F(CustomProgressTest, CaptionIsCentredInDarkGrey) {
  bar_.setFrame(QRectF(0, 0, 200, 20));
  bar_.setTitle("50%");
  const Rendering r(&bar_);
  // The percent is still 0, so a pixel that differs from the track can only belong to the caption.
  EXPECT_FALSE(r.anyOtherThan(QRectF(10, 5, 50, 10), kTrack));
  EXPECT_TRUE(r.anyOtherThan(QRectF(80, 2, 40, 16), kTrack));
}

}  // namespace
}  // namespace trellis
