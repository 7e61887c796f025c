#include "platform/x11/right_button_grab.h"

#include <gtest/gtest.h>

#include <vector>

#include <X11/keysym.h>
#include "platform/base/main_thread.h"
#include "platform/x11/test_support/x11_test_client.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

using testing::X11TestPointer;
using testing::X11TestWindow;
using Phase = RightButtonGrab::Phase;
using Verdict = RightButtonGrab::Verdict;

class RightButtonGrabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grab_ = RightButtonGrab::create([this](const RightButtonGrab::Event& event) {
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

  void TearDown() override { grab_.reset(); }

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
  ASSERT_TRUE(windowReceives(ButtonRelease, kClicks))
      << window_->count(ButtonPress) << " " << window_->count(ButtonRelease) << " seen "
      << seen_.size();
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
  auto other =
      RightButtonGrab::create([](const RightButtonGrab::Event&) { return Verdict::kPass; });
  ASSERT_TRUE(other);
  EXPECT_FALSE(other->setArmed(true));
  EXPECT_FALSE(other->armed());
  grab_->setArmed(false);  // answered once the server has taken the grab back
  EXPECT_TRUE(other->setArmed(true));
}

TEST_F(RightButtonGrabTest, PressesWithModifiersStayWithTheirOwnersButLocksDoNot) {
  ASSERT_TRUE(grab_->setArmed(true));
  press_verdict_ = Verdict::kPass;
  struct Case {
    const char* name;
    KeySym held;  // NoSymbol: a key that toggles, pressed once before and once after
    KeySym toggled;
    bool grabbed;
  };
  const Case cases[] = {
      {"plain", NoSymbol, NoSymbol, true},          {"Caps Lock on", NoSymbol, XK_Caps_Lock, true},
      {"Num Lock on", NoSymbol, XK_Num_Lock, true}, {"Alt", XK_Alt_L, NoSymbol, false},
      {"Super", XK_Super_L, NoSymbol, false},       {"Control", XK_Control_L, NoSymbol, false},
  };
  for (const Case& c : cases) {
    seen_.clear();
    const auto tap = [&](KeySym key) {
      if (key != NoSymbol) {
        pointer_.key(key, true);
        pointer_.key(key, false);
      }
    };
    tap(c.toggled);
    if (c.held != NoSymbol) {
      pointer_.key(c.held, true);
    }
    pointer_.press();
    pointer_.release();
    if (c.held != NoSymbol) {
      pointer_.key(c.held, false);
    }
    tap(c.toggled);
    pointer_.sync();
    // The grab's verdict comes from this loop; an ungrabbed press never asks for one.
    runMainLoopUntil([&] { return !seen_.empty(); }, c.grabbed ? 5000 : 300);
    EXPECT_EQ(seen_.empty(), !c.grabbed) << c.name;
    // The pointer stays still from a grabbed press until its verdict is acted on; the next
    // case's keys must not overtake it.
    runMainLoopUntil([] { return false; }, 100);
  }
}

TEST_F(RightButtonGrabTest, AltRightDragStillResizesThroughTheWindowManager) {
  ASSERT_TRUE(grab_->setArmed(true));
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  window_->rootGeometry(x, y, width, height);
  // In the lower right quarter: the window manager resizes from that corner.
  const int from_x = x + width * 3 / 4;
  const int from_y = y + height * 3 / 4;
  pointer_.moveTo(from_x, from_y);
  pointer_.key(XK_Alt_L, true);
  pointer_.press();
  for (int step = 1; step <= 6; ++step) {
    pointer_.moveTo(from_x + 10 * step, from_y + 8 * step);
    runMainLoopUntil([] { return false; }, 20);
  }
  pointer_.release();
  pointer_.key(XK_Alt_L, false);
  pointer_.sync();
  int new_width = 0;
  int new_height = 0;
  EXPECT_TRUE(runMainLoopUntil(
      [&] {
        window_->rootGeometry(x, y, new_width, new_height);
        return new_width > width + 30 && new_height > height + 20;
      },
      5000))
      << width << "x" << height << " became " << new_width << "x" << new_height;
  EXPECT_TRUE(seen_.empty());
}

TEST_F(RightButtonGrabTest, StalledMainThreadDelaysAPressOnlyUntilTheLimit) {
  // Made anew with its own limit; the fixture's grab lets go first.
  grab_.reset();
  grab_ = RightButtonGrab::create(
      [this](const RightButtonGrab::Event& event) {
        seen_.push_back(event);
        return Verdict::kSwallow;
      },
      std::chrono::milliseconds(100));
  ASSERT_TRUE(grab_);
  ASSERT_TRUE(grab_->setArmed(true));
  X11TestWindow other(600, 200, 200, 200, "other application");
  ASSERT_TRUE(other.waitMapped());
  runMainLoopUntil([] { return false; }, 200);
  int other_x = 0;
  int other_y = 0;
  other.center(other_x, other_y);

  // The main thread does nothing for a second, as if it were stuck: the click over the target is
  // passed when the limit is up, and a left click in another window is not held up.
  pointer_.moveTo(x_, y_);
  pointer_.press();
  pointer_.release();
  pointer_.moveTo(other_x, other_y);
  pointer_.press(Button1);
  pointer_.release(Button1);
  pointer_.sync();
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  window_->pump();
  other.pump();
  EXPECT_EQ(window_->count(ButtonPress), 1);
  EXPECT_EQ(window_->count(ButtonRelease), 1);
  EXPECT_EQ(other.count(ButtonPress), 1);
  EXPECT_EQ(other.count(ButtonRelease), 1);

  // Once the main thread runs again, the handler never hears of the press it missed.
  runMainLoopUntil([] { return false; }, 300);
  EXPECT_TRUE(seen_.empty());
}

}  // namespace
}  // namespace platform
