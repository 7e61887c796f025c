#include "platform/x11/right_button_grab.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/main_thread.h"
#include "platform/x11/test_support/x11_test_client.h"
#include "platform/x11/x11_connection.h"

namespace platform {
namespace {

using testing::X11TestPointer;
using testing::X11TestWindow;
using Phase = RightButtonGrab::Phase;
using Verdict = RightButtonGrab::Verdict;

class RightButtonGrabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_ = X11Connection::open();
    ASSERT_TRUE(connection_);
    grab_ = RightButtonGrab::create(*connection_, [this](const RightButtonGrab::Event& event) {
      seen_.push_back(event);
      return event.phase == Phase::kPress ? press_verdict_ : drag_verdict_;
    });
    ASSERT_TRUE(grab_);
    window_ = std::make_unique<X11TestWindow>(200, 200, 300, 200, "grab target");
    ASSERT_TRUE(window_->waitMapped());
    // Let the window manager finish placing the window before aiming at it.
    runMainLoopUntil([] { return false; }, 200);
    window_->center(x_, y_);
    pointer_.moveTo(x_, y_);
  }

  void TearDown() override {
    grab_.reset();
    connection_.reset();
  }

  // Waits until the target window has received `count` events of `type`.
  bool windowReceives(int type, int count) {
    return runMainLoopUntil(
        [&] {
          window_->pump();
          return window_->count(type) >= count;
        },
        5000);
  }

  int seenCount(Phase phase) const {
    int n = 0;
    for (const auto& event : seen_) {
      n += event.phase == phase ? 1 : 0;
    }
    return n;
  }

  std::unique_ptr<X11Connection> connection_;
  std::unique_ptr<RightButtonGrab> grab_;
  std::unique_ptr<X11TestWindow> window_;
  X11TestPointer pointer_;
  std::vector<RightButtonGrab::Event> seen_;
  Verdict press_verdict_ = Verdict::kSwallow;
  Verdict drag_verdict_ = Verdict::kSwallow;
  int x_ = 0;
  int y_ = 0;
};

TEST_F(RightButtonGrabTest, UnarmedGrabLeavesEveryEventToTheWindows) {
  pointer_.press();
  pointer_.release();
  ASSERT_TRUE(windowReceives(ButtonRelease, 1));
  EXPECT_EQ(window_->count(ButtonPress), 1);
  EXPECT_TRUE(seen_.empty());
}

TEST_F(RightButtonGrabTest, PassedPressReachesTheWindowAsTheOriginalEvent) {
  ASSERT_TRUE(grab_->setArmed(true));
  press_verdict_ = Verdict::kPass;
  pointer_.press();
  pointer_.release();
  ASSERT_TRUE(windowReceives(ButtonRelease, 1));
  ASSERT_EQ(window_->count(ButtonPress), 1);
  const XButtonEvent& press = window_->pointerEvents().front().xbutton;
  EXPECT_EQ(press.button, static_cast<unsigned>(Button3));
  EXPECT_EQ(press.x_root, x_);
  EXPECT_EQ(press.y_root, y_);
  EXPECT_FALSE(press.send_event);
  // Once replayed, the press is the window's: its release never comes to the grab.
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].phase, Phase::kPress);
  EXPECT_EQ(seen_[0].x, x_);
  EXPECT_EQ(seen_[0].y, y_);
}

TEST_F(RightButtonGrabTest, KeptPressBringsItsDragsAndReleaseToTheGrabOnly) {
  ASSERT_TRUE(grab_->setArmed(true));
  pointer_.press();
  pointer_.moveTo(x_ - 30, y_);
  pointer_.moveTo(x_ - 60, y_);
  pointer_.release();
  ASSERT_TRUE(runMainLoopUntil([&] { return seenCount(Phase::kRelease) == 1; }, 5000));
  EXPECT_EQ(seenCount(Phase::kPress), 1);
  EXPECT_GE(seenCount(Phase::kDrag), 1);
  EXPECT_EQ(seen_.back().x, x_ - 60);
  // A later click proves the window was listening all along and got nothing of the gesture.
  grab_->setArmed(false);
  pointer_.moveTo(x_, y_);
  pointer_.press();
  pointer_.release();
  ASSERT_TRUE(windowReceives(ButtonRelease, 1));
  EXPECT_EQ(window_->count(ButtonPress), 1);
  EXPECT_EQ(window_->count(MotionNotify), 0);
}

TEST_F(RightButtonGrabTest, PassedDragHandsTheRestOfTheMovementToTheWindow) {
  ASSERT_TRUE(grab_->setArmed(true));
  drag_verdict_ = Verdict::kPass;
  pointer_.press();
  pointer_.moveTo(x_ - 10, y_);
  ASSERT_TRUE(runMainLoopUntil([&] { return seenCount(Phase::kDrag) == 1; }, 5000));
  pointer_.moveTo(x_ - 20, y_);
  pointer_.release();
  ASSERT_TRUE(windowReceives(ButtonRelease, 1));
  EXPECT_GE(window_->count(MotionNotify), 1);
  EXPECT_EQ(window_->count(ButtonPress), 0);
  EXPECT_EQ(seenCount(Phase::kRelease), 0);
}

TEST_F(RightButtonGrabTest, PostedEventsGoPastTheGrab) {
  ASSERT_TRUE(grab_->setArmed(true));
  constexpr int kClicks = 20;
  for (int i = 0; i < kClicks; ++i) {
    grab_->post({Phase::kPress, x_, y_});
    grab_->post({Phase::kRelease, x_ + 1, y_});
  }
  ASSERT_TRUE(windowReceives(ButtonRelease, kClicks));
  EXPECT_EQ(window_->count(ButtonPress), kClicks);
  EXPECT_EQ(window_->pointerEvents().back().xbutton.x_root, x_ + 1);
  // Still armed: the user's own click comes to the grab.
  runMainLoopUntil([] { return false; }, 100);
  EXPECT_TRUE(seen_.empty());
  pointer_.press();
  pointer_.release();
  EXPECT_TRUE(runMainLoopUntil([&] { return seenCount(Phase::kRelease) == 1; }, 5000));
}

TEST_F(RightButtonGrabTest, SecondClientCannotTakeAHeldGrab) {
  ASSERT_TRUE(grab_->setArmed(true));
  auto other_connection = X11Connection::open();
  ASSERT_TRUE(other_connection);
  auto other = RightButtonGrab::create(
      *other_connection, [](const RightButtonGrab::Event&) { return Verdict::kPass; });
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->setArmed(true));
  EXPECT_FALSE(other->armed());
  grab_->setArmed(false);
  XSync(connection_->display(), False);  // the release must reach the server first
  EXPECT_TRUE(other->setArmed(true));
}

}  // namespace
}  // namespace platform
