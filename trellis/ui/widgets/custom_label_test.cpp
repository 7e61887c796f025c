/*
 * Checks the text controls by what they draw as well as by their state. The CustomLabel fixture
 * gives normal, hover and pressed clearly different colours, sends generated pointer events and
 * reads the ink colour from a fresh rendering. The URL label and fixed label tests at the end
 * build their own widgets and need no fixture.
 */
#include "trellis/ui/widgets/custom_label.h"

#include <gtest/gtest.h>

#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_url_label.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using test::Rendering;

const QColor kNormal(79, 79, 79);
// Red must never show up: hovering is expected to draw the blue of kPressed.
const QColor kHover(200, 0, 0);
const QColor kPressed(0, 0, 200);

class CustomLabelTest : public test::WidgetTest {
 protected:
  CustomLabelTest() : label_(QRectF(20, 20, 150, 20), 13, false, &window_) {
    label_.setText("Check for updates");
    label_.setTitleColor(kNormal, kHover, kPressed);
    QObject::connect(&label_, &CustomLabel::clicked, [this] { ++clicks_; });
  }

  // Renders anew on each call, so it reflects the label at that moment.
  QColor ink() { return Rendering(&label_).inkIn(label_.rect()); }

  CustomLabel label_;
  int clicks_ = 0;
};

TEST_F(CustomLabelTest, ColourFollowsItsOwnPointer) {
  EXPECT_TRUE(test::near(ink(), kNormal));
  moveToCentre(label_);
  // Hover and pressed both show the pressed colour.
  EXPECT_EQ(label_.attributedText(),
            fakeAttrFromString(label_.text(), kPressed, TextAlignment::kLeft));
  EXPECT_TRUE(test::near(ink(), kPressed));
  generator_.pressLeftButton();
  EXPECT_EQ(label_.mouseState(), PointerState::kPressed);
  // The count is already 1 before the release, which shows that the action belongs to the press.
  EXPECT_EQ(clicks_, 1);
  generator_.releaseLeftButton();
  moveToEmptySpot();
  EXPECT_TRUE(test::near(ink(), kNormal));
}

TEST_F(CustomLabelTest, WithoutIsAutoHoverChangesNothingButPressStillActs) {
  label_.setIsAuto(false);
  moveToCentre(label_);
  EXPECT_EQ(label_.mouseState(), PointerState::kNormal);
  EXPECT_TRUE(test::near(ink(), kNormal));
  generator_.pressLeftButton();
  EXPECT_EQ(clicks_, 1);
  // The click was counted above, yet the state did not move: isAuto governs the state, not the
  // action.
  EXPECT_EQ(label_.mouseState(), PointerState::kNormal);
  generator_.releaseLeftButton();
}

TEST_F(CustomLabelTest, FollowsTheButtonItIsAnObserverOf) {
  CustomButton row(QRectF(10, 100, 300, 30), &window_);
  row.show();
  // Leaves the row as the only source of state changes for the label.
  label_.setIsAuto(false);
  row.addMouseObserver(&label_);
  moveToCentre(row);
  EXPECT_EQ(label_.mouseState(), PointerState::kHover);
  EXPECT_TRUE(test::near(ink(), kPressed));
  moveToEmptySpot();
  EXPECT_TRUE(test::near(ink(), kNormal));
}

TEST_F(CustomLabelTest, DisabledLabelIsGreyWhateverItsState) {
  // Puts the label in the hover state first, so that grey has a competing colour to override.
  label_.OnMouseChanged(PointerState::kHover);
  label_.setEnabled(false);
  EXPECT_TRUE(test::near(ink(), colors::disabledText()));
  label_.setEnabled(true);
  // No pointer event came in between; the hover state outlived the disabling and gives its colour
  // again.
  EXPECT_TRUE(test::near(ink(), kPressed));
}

TEST_F(CustomLabelTest, LongTextEndsWithAnEllipsis) {
  CustomLabel narrow(QRectF(0, 0, 60, 20), 13, false);
  narrow.setText("A title far too long for sixty points");
  CustomLabel clipped_reference(QRectF(0, 0, 60, 20), 13, false);
  clipped_reference.setText("A title far too long for sixty points");
  // Both labels match in frame, font and text, so a difference between the images can come only
  // from the truncation setting.
  clipped_reference.setTruncatesTail(false);
  EXPECT_NE(Rendering(&narrow).image(), Rendering(&clipped_reference).image());
}

TEST_F(CustomLabelTest, BoldFontWhenAsked) {
  CustomLabel bold(QRectF(0, 0, 100, 20), 14, true);
  EXPECT_TRUE(bold.font().bold());
  EXPECT_EQ(bold.font().pixelSize(), 14);
}

TEST(CustomUrlLabelTest, BlueUnderlinedLinkThatActsOnPress) {
  ui::View window(QRectF(100, 100, 300, 100));
  // The window is the Qt parent and deletes the link, so the test does not.
  auto* link = new CustomUrlLabel(QRectF(10, 10, 120, 20), "Open the page", true,
                                  TextAlignment::kCenter, &window);
  window.show();
  EXPECT_EQ(link->attributedText(),
            (AttributedText{"Open the page", QColor(71, 179, 251), TextAlignment::kCenter, true}));
  EXPECT_TRUE(test::near(Rendering(link).inkIn(link->rect()), QColor(71, 179, 251)));

  int clicks = 0;
  QObject::connect(link, &CustomUrlLabel::clicked, [&] { ++clicks; });
  ui::test::EventGenerator generator(&window);
  // The middle of the link: 10 + 120 / 2 = 70 across and 10 + 20 / 2 = 20 down.
  generator.moveMouseTo(QPointF(70, 20));
  generator.pressLeftButton();
  EXPECT_EQ(clicks, 1);
  generator.releaseLeftButton();
}

TEST(CustomFixedLabelTest, CentredTitleGrey) {
  CustomFixedLabel label(QRectF(0, 0, 200, 20));
  label.setText("Ready");
  const Rendering r(&label);
  EXPECT_TRUE(test::near(r.inkIn(label.rect()), QColor(79, 79, 79)));
  // With the outer 70 on each side empty, the ink must lie between 70 and 130, the middle 60 of
  // the 200 wide label.
  EXPECT_FALSE(r.anyOtherThan(QRectF(0, 0, 70, 20), Qt::transparent));
  EXPECT_FALSE(r.anyOtherThan(QRectF(130, 0, 70, 20), Qt::transparent));
}

}  // namespace
}  // namespace trellis
