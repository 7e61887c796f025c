/*
 * Drives the agent from tap events to their visible results: the verdict for each event, the
 * events posted back, the actions run and the overlay's contents. The fixture wires an AppDelegate
 * to a fake platform and default rules, then installs the tap, so events pass through the real
 * state machine and recognizer. Tests give points in global coordinates, with y growing downwards,
 * and the fake flips them to screen coordinates as 1080 - y. A held press survives between events,
 * so the order of calls within a test matters.
 */
#include "gesture_agent/agent/gesture_state_machine.h"

#include <gtest/gtest.h>

#include "gesture_agent/agent/app_delegate.h"
#include "gesture_agent/agent/test_support/fake_gesture_platform.h"
#include "gesture_agent/overlay/canvas_window_controller.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/desktop/workspace.h"
#include "platform/x11/key_event_poster.h"

namespace gesture {
namespace {

using Type = GestureEvent::Type;
using Shortcut = RecordingActionServices::Shortcut;

constexpr TapDisposition kPass = TapDisposition::kPass;
constexpr TapDisposition kSwallow = TapDisposition::kSwallow;

// The agent with its default rules on a fake desktop, the browser in front; tap events go in
// through the installed tap as they would from the system.
class GestureTapTest : public testing::Test {
 protected:
  GestureTapTest() : rules_(services_, scripts_) {
    rules_.initData("VaziVuveroz");
    // The raw pointer is taken before the move, because the delegate becomes the owner while the
    // tests still need to feed and inspect the fake.
    auto platform = std::make_unique<FakeGesturePlatform>();
    platform_ = platform.get();
    delegate_ = std::make_unique<AppDelegate>(
        std::move(platform), workspace_, [] {}, [this]() -> RuleList& { return rules_; });
    delegate_->initParam();
    // Has to come before any event: deliver() calls the callback that installTap() stored.
    delegate_->AddRightMouseEvent();
  }

  TapDisposition press(double x, double y) {
    return platform_->deliver(Type::kRightMouseDown, {x, y});
  }
  TapDisposition drag(double x, double y) {
    return platform_->deliver(Type::kRightMouseDragged, {x, y});
  }
  TapDisposition release(double x, double y) {
    return platform_->deliver(Type::kRightMouseUp, {x, y});
  }
  // The parse result is dereferenced unchecked, so the text must be valid JSON.
  void configure(const char* json) { delegate_->setGestureConfig(*platform::parseJson(json)); }

  CanvasView& canvas() { return delegate_->windowController()->canvas(); }

  // What went back into the input stream, as (type, x, y) for readable failures.
  std::vector<std::tuple<Type, double, double>> posted() const {
    std::vector<std::tuple<Type, double, double>> all;
    // Posted events keep the global coordinates they came in with; the flip to screen coordinates
    // applies to the overlay and the recognizer.
    for (const MouseEvent& event : platform_->posted) {
      all.emplace_back(event.type, event.location.x(), event.location.y());
    }
    return all;
  }

  // Declaration order matters: the services and scripts exist before the rules built on them, and
  // the delegate, declared last, is destroyed first, while the rules and workspace it was given
  // are still alive.
  RecordingActionServices services_;
  AppleScriptsList scripts_;
  RuleList rules_;
  platform::Workspace workspace_;
  FakeGesturePlatform* platform_ = nullptr;
  std::unique_ptr<AppDelegate> delegate_;
};

// The drift of one point down per drag adds no letter, so the string stays L, whose default rule
// is Alt+Left.
TEST_F(GestureTapTest, LeftDragRunsItsShortcutAndNothingReachesTheBrowser) {
  EXPECT_EQ(press(500, 500), kSwallow);
  EXPECT_EQ(drag(480, 500), kSwallow);
  EXPECT_EQ(drag(460, 501), kSwallow);
  EXPECT_EQ(drag(440, 502), kSwallow);
  EXPECT_EQ(release(440, 502), kSwallow);
  EXPECT_EQ(services_.shortcuts,
            (std::vector<Shortcut>{{platform::keys::kLeft, platform::keys::kAltMask}}));
  EXPECT_TRUE(platform_->posted.empty());
}

TEST_F(GestureTapTest, ClickWithoutAGestureIsReplayedAsAPlainRightClick) {
  struct Case {
    const char* name;
    std::vector<QPointF> drags;
    QPointF release;
  };
  // In the last row 500 to 460 in x gives L, then 500 to 540 in y gives D, and the string matches
  // no rule.
  const Case cases[] = {
      {"no movement", {}, {500, 500}},
      {"movement shorter than a step", {{510, 505}, {515, 508}}, {515, 508}},
      {"a string no rule has (LD)", {{460, 500}, {460, 540}}, {460, 540}},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so the record of the previous replay has to go; the release has
    // already reset the gesture itself.
    platform_->posted.clear();
    EXPECT_EQ(press(500, 500), kSwallow) << c.name;
    for (const QPointF& point : c.drags) {
      EXPECT_EQ(drag(point.x(), point.y()), kSwallow) << c.name;
    }
    EXPECT_EQ(release(c.release.x(), c.release.y()), kSwallow) << c.name;
    // The drags are not replayed: the press returns at its own place and the release where the
    // button came up.
    EXPECT_EQ(posted(), (std::vector<std::tuple<Type, double, double>>{
                            {Type::kRightMouseDown, 500, 500},
                            {Type::kRightMouseUp, c.release.x(), c.release.y()}}))
        << c.name;
  }
  EXPECT_EQ(services_.actionCount(), 0u);
}

TEST_F(GestureTapTest, EventsPassUntouchedWhenNoGestureMayStart) {
  struct Case {
    const char* name;
    const char* config;
    const char* front;
    const char* window_title;
  };
  const Case cases[] = {
      {"gestures off", R"({"gesture_enabled":false})", "org.vazivuveroz.VaziVuveroz", ""},
      {"another application in front", "{}", "org.example.Editor", ""},
      {"browser without an identifier", "{}", "", ""},
      {"over the image viewer", "{}", "org.vazivuveroz.VaziVuveroz", "图片查看器"},
      {"over the transfer window", "{}", "org.vazivuveroz.VaziVuveroz", "传输管理"},
  };
  for (const Case& c : cases) {
    // Undoes the first row's setting, since an empty configuration leaves the earlier one in
    // force.
    configure(R"({"gesture_enabled":true})");
    configure(c.config);
    platform_->front_identifier = c.front;
    WindowInfo window;
    window.title = c.window_title;
    // The window covers the pressed point, so in the last two rows its title alone decides that
    // the press passes.
    window.bounds = QRectF(0, 0, 1000, 1000);
    platform_->windows = std::vector{window};

    EXPECT_EQ(press(500, 500), kPass) << c.name;
    // A press that passed leaves no gesture in progress, so its drag and release pass as well.
    EXPECT_EQ(drag(440, 500), kPass) << c.name;
    EXPECT_EQ(release(440, 500), kPass) << c.name;
    EXPECT_TRUE(platform_->posted.empty()) << c.name;
    EXPECT_EQ(services_.actionCount(), 0u) << c.name;
    EXPECT_TRUE(canvas().points().empty()) << c.name;
  }
}

// Of the two drags only the last is kept, so the replay holds 560 and not 540, and the made-up
// release is placed there too. The new press is itself swallowed and starts the next gesture.
TEST_F(GestureTapTest, PressWithoutReleaseIsGivenBackBeforeTheNextGesture) {
  EXPECT_EQ(press(500, 500), kSwallow);
  EXPECT_EQ(drag(540, 500), kSwallow);
  EXPECT_EQ(drag(560, 500), kSwallow);
  EXPECT_EQ(canvas().directionToDraw(), "R");

  EXPECT_EQ(press(800, 300), kSwallow);
  EXPECT_EQ(posted(),
            (std::vector<std::tuple<Type, double, double>>{{Type::kRightMouseDown, 500, 500},
                                                           {Type::kRightMouseDragged, 560, 500},
                                                           {Type::kRightMouseUp, 560, 500}}));
  EXPECT_EQ(canvas().directionToDraw(), "") << "the old string is gone";

  // The second gesture starts afresh at its own press.
  EXPECT_EQ(drag(800, 340), kSwallow);
  EXPECT_EQ(release(800, 340), kSwallow);
  EXPECT_EQ(services_.shortcuts, (std::vector<Shortcut>{{platform::keys::kPageDown, 0}}));
  // Still the three events of the first gesture: the second ran a rule, so its press and release
  // were not replayed.
  EXPECT_EQ(platform_->posted.size(), 3u);
}

// Without a drag the made-up release falls back to the press's location, giving a plain click at
// 500, 500.
TEST_F(GestureTapTest, HeldPressAloneIsGivenBackWithAReleaseAtItsPlace) {
  EXPECT_EQ(press(500, 500), kSwallow);
  EXPECT_EQ(press(600, 600), kSwallow);
  EXPECT_EQ(posted(), (std::vector<std::tuple<Type, double, double>>{
                          {Type::kRightMouseDown, 500, 500}, {Type::kRightMouseUp, 500, 500}}));
}

TEST_F(GestureTapTest, JumpFromAnEdgeToTheCentreAbandonsTheGestureSilently) {
  EXPECT_EQ(press(100, 500), kSwallow);
  EXPECT_EQ(drag(10, 500), kSwallow);  // within 30 points of the left edge
  EXPECT_EQ(canvas().directionToDraw(), "L");
  // The previous drag lies 10 points from the left edge, so this one counts as a jump. It is still
  // swallowed, and the press held since 100, 500 is dropped rather than posted.
  EXPECT_EQ(drag(960, 540), kSwallow);  // the centre of the screen
  EXPECT_TRUE(canvas().points().empty());
  EXPECT_EQ(canvas().directionToDraw(), "");

  // The rest of the movement is not the agent's any more.
  EXPECT_EQ(drag(970, 540), kPass);
  EXPECT_EQ(release(970, 540), kPass);
  EXPECT_TRUE(platform_->posted.empty());
  EXPECT_EQ(services_.actionCount(), 0u);
}

// The drag before the jump is at x 400, far from all four edges, so the move to the centre is
// recognised as R and follows the earlier L.
TEST_F(GestureTapTest, JumpThatDoesNotStartAtAnEdgeIsOrdinaryMovement) {
  EXPECT_EQ(press(500, 500), kSwallow);
  EXPECT_EQ(drag(400, 500), kSwallow);
  EXPECT_EQ(drag(960, 540), kSwallow);
  EXPECT_EQ(canvas().directionToDraw(), "LR");
  EXPECT_EQ(release(960, 540), kSwallow);
  EXPECT_EQ(platform_->posted.size(), 2u) << "no rule for LR: replayed as a click";
}

TEST_F(GestureTapTest, OverlayFollowsTheGestureAndIsClearedAtTheEnd) {
  press(500, 500);
  EXPECT_TRUE(canvas().points().empty()) << "a plain click never needs the overlay";
  drag(500, 470);
  // The press is handed to the overlay together with the first drag, which makes two points at
  // once.
  EXPECT_EQ(canvas().points().size(), 2u) << "the press's point, then the drag's";
  // A drag that does not move still adds a point, so the next one brings the count to four.
  drag(500, 470);
  drag(500, 440);
  EXPECT_EQ(canvas().points().size(), 4u);
  // Index 1 is the first drag: the fake turns y 470 into 610 and 440 into 640, a rise of 30.
  EXPECT_EQ(canvas().points().back().y() - canvas().points()[1].y(), 30.0)
      << "screen coordinates grow upwards";
  EXPECT_EQ(canvas().directionToDraw(), "U");
  release(500, 440);
  EXPECT_TRUE(canvas().points().empty());
  EXPECT_EQ(canvas().directionToDraw(), "");
  EXPECT_EQ(services_.shortcuts, (std::vector<Shortcut>{{platform::keys::kPageUp, 0}}));
}

// Drags come many times a second and the tap must answer each at once: only the press may look
// anything up.
TEST_F(GestureTapTest, DragsAskTheSystemNothing) {
  EXPECT_EQ(press(500, 500), kSwallow);
  // The fake counts front application and window list look-ups; the screen frame and coordinate
  // conversion, which drags do use, are not counted.
  const int after_press = platform_->system_queries;
  EXPECT_GT(after_press, 0) << "the press looks up the front application and the windows";
  // Steps that add letters, one that adds none, and a jump that is not from an edge.
  for (const QPointF& point : {QPointF(460, 500), QPointF(460, 540), QPointF(461, 541),
                               QPointF(960, 540), QPointF(960, 300)}) {
    EXPECT_EQ(drag(point.x(), point.y()), kSwallow);
  }
  // The moves give L, D, nothing for the single-point step, then R and U. The R ends at the
  // screen's centre but starts away from the edges, so the gesture goes on.
  EXPECT_EQ(canvas().directionToDraw(), "LDRU");
  EXPECT_EQ(platform_->system_queries, after_press);
}

// While gestures are off, events pass before the state machine looks at them, so the press at 500,
// 500 stays held and the drag to 440 is not recorded.
TEST_F(GestureTapTest, SettingsChangeTakesEffectAtTheNextEvent) {
  EXPECT_EQ(press(500, 500), kSwallow);
  configure(R"({"gesture_enabled":0})");
  EXPECT_EQ(drag(440, 500), kPass);
  configure(R"({"gesture_enabled":1})");
  // The held press was never released: the next gesture gives it back first.
  EXPECT_EQ(press(600, 600), kSwallow);
  // The held press and a release at the same place; the drag that passed is not among them.
  EXPECT_EQ(platform_->posted.size(), 2u);
}

}  // namespace
}  // namespace gesture
