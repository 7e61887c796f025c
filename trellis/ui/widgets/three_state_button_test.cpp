/*
 * Renders buttons into transparent images and compares single pixels with the expected colours.
 * Each test builds its own button without a parent window, sets style, state or title, and reads
 * the result through Rendering, whose y counts from the bottom.
 */
#include "trellis/ui/widgets/three_state_button.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::Rendering;

// One row of the table: the inputs given to the button and the colour expected in its middle.
struct StyleCase {
  int style;
  int32_t state;
  bool enabled;
  QColor background;
};

// Inside the 1-point inset: the background of the state; the outermost pixels: the border.
TEST(ThreeStateButtonTest, BackgroundByStyleStateAndEnabling) {
  // The colours are written out as numbers, so a change to the shared colour constants shows up
  // here. The disabled row uses the hover state to prove that disabling wins over the pointer.
  const StyleCase cases[] = {
      {ThreeStateButton::kWhite, PointerState::kNormal, true, Qt::white},
      {ThreeStateButton::kWhite, PointerState::kHover, true, QColor(246, 246, 246)},
      {ThreeStateButton::kWhite, PointerState::kPressed, true, QColor(246, 246, 246)},
      {ThreeStateButton::kBlue, PointerState::kNormal, true, QColor(45, 151, 249)},
      {ThreeStateButton::kBlue, PointerState::kHover, true, QColor(71, 179, 251)},
      {ThreeStateButton::kBlue, PointerState::kPressed, true, QColor(71, 179, 251)},
      {ThreeStateButton::kBlue, PointerState::kHover, false, QColor(246, 246, 246)},
      // Numbers beyond the three states draw as normal.
      {ThreeStateButton::kBlue, 7, true, QColor(45, 151, 249)},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "style " << c.style << " state " << c.state << (c.enabled ? "" : " disabled"));
    ThreeStateButton button(QRectF(0, 0, 80, 30));
    button.setStyle(c.style);
    button.setButtonState(c.state);
    button.setEnabled(c.enabled);
    const Rendering r(&button);
    // The button has no title, so the middle of the 80 x 30 area shows pure background.
    EXPECT_EQ(r.at(40, 15), c.background);
    // Row 0 is the bottom edge, where the border is expected in every case, disabled included.
    EXPECT_EQ(r.at(40, 0), colors::kBorderGrey);
  }
}

TEST(ThreeStateButtonTest, WithoutBorderTheEdgeStaysEmpty) {
  ThreeStateButton button(QRectF(0, 0, 80, 30));
  button.setBordered(false);
  const Rendering r(&button);
  EXPECT_EQ(r.at(40, 0).alpha(), 0);
  // The fill begins one pixel in, so row 1 is already background.
  EXPECT_EQ(r.at(40, 1), QColor(Qt::white));
}

TEST(ThreeStateButtonTest, TitleIsDrawnOnlyWhenThereIsOne) {
  ThreeStateButton button(QRectF(0, 0, 80, 30));
  button.setBordered(false);
  // Keeps 5 points away from the edges, where the unpainted rim and rounded corners would count as
  // other colours.
  const QRectF inside(5, 5, 70, 20);
  EXPECT_FALSE(Rendering(&button).anyOtherThan(inside, Qt::white));

  button.setTitle("OK");
  EXPECT_TRUE(Rendering(&button).anyOtherThan(inside, Qt::white));
}

TEST(ThreeStateButtonTest, UnknownStyleKeepsTheColours) {
  ThreeStateButton button(QRectF(0, 0, 80, 30));
  button.setStyle(ThreeStateButton::kBlue);
  button.setStyle(5);
  EXPECT_EQ(button.style(), ThreeStateButton::kBlue);
  EXPECT_EQ(Rendering(&button).at(40, 15), QColor(45, 151, 249));
}

}  // namespace
}  // namespace trellis
