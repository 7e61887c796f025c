/*
 * Drives a HoverImageButton with generated pointer input and checks its state number, the image it
 * shows, its clicks and its drags. The fixture puts one button in a shown window and counts its
 * clicked signals, so each test compares what the pointer did with what came out. State 0 is
 * normal, 1 is hover and 2 is pressed. The window has to be shown and handed to the generator
 * before a test moves the pointer.
 */
#include "lumora/widgets/hover_image_button.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <functional>

#include "platform/ui/test_support/event_generator.h"

namespace lumora {
namespace {

class Dragged : public HoverButtonDragDelegate {
 public:
  void beginDragFromHoverButton(HoverButton*, QMouseEvent*) override { ++drags; }
  int drags = 0;
};

class HoverImageButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    window_.resize(200, 100);
    button_ = new HoverImageButton(&window_);
    button_->setGeometry(50, 30, 40, 40);
    // Two solid colours keep the images unequal, so comparing shownImage() tells which one is in
    // use.
    image_ = QImage(16, 16, QImage::Format_ARGB32);
    image_.fill(Qt::red);
    hover_ = QImage(16, 16, QImage::Format_ARGB32);
    hover_.fill(Qt::blue);
    // The pressed image stays unset on purpose: the first test needs the fallback to image_.
    button_->setDefaultImage(image_);
    button_->setHoverImage(hover_);
    QObject::connect(button_, &QAbstractButton::clicked, [this] { ++clicks_; });
    window_.show();
    generator_.setWindow(&window_);
  }

  // Parent of button_, so it deletes the button; the raw pointer below owns nothing.
  QWidget window_;
  HoverImageButton* button_ = nullptr;
  QImage image_, hover_;
  int clicks_ = 0;
  ui::test::EventGenerator generator_;
};

// Window points are bottom-left: the button spans x 50..90, y 30..70.
TEST_F(HoverImageButtonTest, StatesFollowThePointerAndOnlyAReleaseOverItActs) {
  generator_.moveMouseTo({70, 50});
  EXPECT_EQ(button_->hoverState(), 1);
  EXPECT_EQ(button_->shownImage(), hover_);
  generator_.pressLeftButton();
  EXPECT_EQ(button_->hoverState(), 2);
  EXPECT_EQ(button_->shownImage(), image_);  // no pressed image: the plain one
  // x 150 is past the button's right edge at 90, so the held press loses its state and the release
  // must not click.
  generator_.moveMouseTo({150, 50});
  EXPECT_EQ(button_->hoverState(), 0);
  generator_.releaseLeftButton();
  EXPECT_EQ(clicks_, 0);
  generator_.moveMouseTo({70, 50});
  generator_.clickLeftButton();
  EXPECT_EQ(clicks_, 1);
  EXPECT_EQ(button_->hoverState(), 1);
  generator_.moveMouseTo({150, 50});
  EXPECT_EQ(button_->hoverState(), 0);
}

TEST_F(HoverImageButtonTest, PressThatMovesPastTheDragDistanceBecomesADrag) {
  Dragged delegate;
  button_->setDragDelegate(&delegate);
  generator_.moveMouseTo({60, 50});
  generator_.pressLeftButton();
  // All these points lie within x 50..90, so the later state 0 comes from the drag and not from
  // leaving the button.
  generator_.moveMouseTo({65, 50});  // exactly 5: still a press
  EXPECT_EQ(delegate.drags, 0);
  generator_.moveMouseTo({66, 50});
  EXPECT_EQ(delegate.drags, 1);
  EXPECT_EQ(button_->hoverState(), 0);
  generator_.releaseLeftButton();
  EXPECT_EQ(clicks_, 0);
}

TEST_F(HoverImageButtonTest, TrackingAndEnablingAgainTakeTheStateThePointerGives) {
  generator_.moveMouseTo({70, 50});
  ASSERT_EQ(button_->hoverState(), 1);
  struct Step {
    const char* name;
    std::function<void(HoverButton*)> apply;
    int state;
  };
  // The order matters: each step starts from the state the one before left. The pointer rests at
  // (70, 50) throughout, so the return to 1 cannot come from a new move.
  const Step steps[] = {
      {"tracking off", [](HoverButton* b) { b->setTrackingEnabled(false); }, 0},
      {"tracking on", [](HoverButton* b) { b->setTrackingEnabled(true); }, 1},
      {"disabled", [](HoverButton* b) { b->setEnabled(false); }, 0},
      {"enabled", [](HoverButton* b) { b->setEnabled(true); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.apply(button_);
    EXPECT_EQ(button_->hoverState(), step.state);
  }
  // Enabled again with the pointer elsewhere: normal.
  button_->setTrackingEnabled(false);
  generator_.moveMouseTo({150, 50});
  button_->setTrackingEnabled(true);
  EXPECT_EQ(button_->hoverState(), 0);
}

TEST_F(HoverImageButtonTest, DisabledButtonIgnoresPresses) {
  // Disabled before the pointer arrives, so neither the hover nor the click may register.
  button_->setEnabled(false);
  generator_.moveMouseTo({70, 50});
  generator_.clickLeftButton();
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(button_->hoverState(), 0);
}

}  // namespace
}  // namespace lumora
