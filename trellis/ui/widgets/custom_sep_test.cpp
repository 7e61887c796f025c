/*
 * Renders a separator and a plain view and samples one pixel of each; the view is read at its far
 * corner, (49, 49) of 50 x 50.
 */
#include "trellis/ui/widgets/custom_sep.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/custom_view.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

TEST(FillerViewTest, SeparatorIsGreyAndTheViewWhite) {
  CustomSep separator(QRectF(0, 0, 50, 1));
  CustomView view(QRectF(0, 0, 50, 50));
  EXPECT_EQ(test::Rendering(&separator).at(25, 0), QColor(229, 229, 229));
  EXPECT_EQ(test::Rendering(&view).at(49, 49), QColor(Qt::white));
}

}  // namespace
}  // namespace trellis
