#include "trellis/ui/base_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/virtual_time.h"
#include "trellis/ui/test_support/test_controller.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

using test::ControllerOptions;
using test::TestController;
using test::ViewOptions;
using Calls = std::vector<std::string>;

// What the host received through its callback.
struct HostCall {
  int32_t command;
  std::string data;
  int32_t length;
  void* user_data;
};
std::vector<HostCall> host_calls;

int recordHostCall(int32_t command, const char* data, int32_t length, void* user_data) {
  host_calls.push_back(
      {command, std::string(data, static_cast<size_t>(length)), length, user_data});
  EXPECT_EQ(data[length], '\0');
  return 0;
}

// A dialog of 200 x 100 at (100, 100) on the screen, made through its controller, with the
// pointer away from every window and a clock the test drives.
class BaseViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_calls.clear();
    generator_.exitWindow();
  }

  void makeDialog(ViewOptions view, bool can_move = true) {
    ControllerOptions options;
    options.content_rect = QRectF(0, 0, 200, 100);
    options.view = view;
    options.can_move = can_move;
    controller_ = BaseWndController::create<TestController>(options);
    generator_.setWindow(controller_->window());
  }

  void show(const std::string& extra = "{}") {
    WndParam param{};
    param.x = 100;
    param.y = 100;
    controller_->show(&param, extra, &recordHostCall, &user_data_);
    QCoreApplication::processEvents();
    // The assumed-inside pointer reports its first exit once the window is up.
    platform::runMainLoopUntil([] { return false; }, 20);
  }

  test::RecordingView* view() const { return controller_->testWindow()->view(); }
  bool visible() const { return controller_->window()->isVisible(); }

  ui::test::VirtualTime time_;
  ui::test::EventGenerator generator_;
  std::unique_ptr<TestController> controller_;
  int user_data_ = 0;
};

TEST_F(BaseViewTest, DoCallBackPassesCommandTextLengthAndUserData) {
  makeDialog({});
  show();
  platform::LogCapture log;
  view()->DoCallBack(7);
  view()->DoCallBack(54, R"({"url":"a","name":"文件"})");
  ASSERT_EQ(host_calls.size(), 2u);
  EXPECT_EQ(host_calls[0].command, 7);
  EXPECT_EQ(host_calls[0].data, "");
  EXPECT_EQ(host_calls[0].length, 0);
  EXPECT_EQ(host_calls[0].user_data, &user_data_);
  EXPECT_EQ(host_calls[1].command, 54);
  EXPECT_EQ(host_calls[1].data, R"({"url":"a","name":"文件"})");
  EXPECT_EQ(host_calls[1].length, static_cast<int32_t>(host_calls[1].data.size()));
  EXPECT_TRUE(log.contains("DoCallBack cmd=7, data is "));
  EXPECT_TRUE(log.contains(R"(DoCallBack cmd=54, data is {"url":"a","name":"文件"})"));
}

TEST_F(BaseViewTest, DoCallBackWithoutCallbackLogsAndDropsTheCall) {
  makeDialog({});
  controller_->show(nullptr, "{}", nullptr, nullptr);
  platform::LogCapture log;
  view()->DoCallBack(7, "x");
  EXPECT_TRUE(host_calls.empty());
  EXPECT_TRUE(log.contains("DoCallBack cmd=7, data is x"));
  EXPECT_TRUE(log.contains("callback is nil."));
}

TEST_F(BaseViewTest, SetDataReplacesTheCallbackThenParsesAndUpdates) {
  makeDialog({});
  EXPECT_EQ(view()->calls, Calls{"initView"});
  show(R"({"a":1})");
  int other = 0;
  controller_->show(nullptr, "second", &recordHostCall, &other);
  view()->DoCallBack(1);
  Calls request_hooks;
  for (const std::string& call : view()->calls) {
    if (call.rfind("initView", 0) == 0 || call.rfind("parseData", 0) == 0 ||
        call.rfind("updateView", 0) == 0) {
      request_hooks.push_back(call);
    }
  }
  EXPECT_EQ(request_hooks, (Calls{"initView", R"(parseData {"a":1})", "updateView",
                                  "parseData second", "updateView"}));
  ASSERT_EQ(host_calls.size(), 1u);
  EXPECT_EQ(host_calls[0].user_data, &other);
}

TEST_F(BaseViewTest, ViewWithoutDelayedCloseNeverClosesByTimer) {
  for (bool auto_close : {false, true}) {
    makeDialog({.has_monitor_event = false, .delay_close = false, .auto_close = auto_close});
    show();
    generator_.moveMouseToScreen(QPointF(600, 500));
    time_.advance(60);
    EXPECT_TRUE(visible()) << auto_close;
    EXPECT_EQ(view()->count("runCloseEvent"), 0u);
  }
}

// A popup that closes itself after the user's first input, as the chat notifications do.
TEST_F(BaseViewTest, NotificationStyleTimeline) {
  makeDialog({.has_monitor_event = true, .delay_close = true, .auto_close = false});
  show();
  // The user is idle: the popup stays up.
  time_.advance(60);
  EXPECT_TRUE(visible());
  EXPECT_FALSE(view()->isCloseTimerPending());

  // The first move outside it starts the 6-second countdown.
  generator_.moveMouseToScreen(QPointF(600, 500));
  EXPECT_TRUE(view()->autoClose());
  EXPECT_DOUBLE_EQ(time_.nextDueIn(), 6.0);
  time_.advance(4);
  // Moving onto it cancels the countdown ...
  generator_.moveMouseTo(QPointF(50, 50));
  EXPECT_TRUE(view()->isMouseInside());
  EXPECT_FALSE(view()->isCloseTimerPending());
  time_.advance(60);
  EXPECT_TRUE(visible());
  // ... and moving off restarts it in full.
  generator_.moveMouseToScreen(QPointF(600, 500));
  time_.advance(5.9);
  EXPECT_TRUE(visible());
  platform::LogCapture log;
  time_.advance(0.1);
  EXPECT_FALSE(visible());
  EXPECT_EQ(view()->count("runCloseEvent"), 1u);
  EXPECT_TRUE(log.contains("[BaseView]runAutoCloseEvent,autoClose_ = y"));
  // and the plain line as well
  EXPECT_EQ(log.count("[BaseView]runAutoCloseEvent"), 2u);
}

TEST_F(BaseViewTest, NotificationStyleCountsOnlyTheFirstInput) {
  makeDialog({.has_monitor_event = true, .delay_close = true, .auto_close = false});
  show();
  generator_.moveMouseToScreen(QPointF(600, 500));
  time_.advance(3);
  // Later input outside does not restart the countdown: the monitors are gone.
  generator_.moveMouseToScreen(QPointF(650, 500));
  generator_.clickLeftButton();
  EXPECT_DOUBLE_EQ(time_.nextDueIn(), 3.0);
  time_.advance(3);
  EXPECT_FALSE(visible());
}

TEST_F(BaseViewTest, NotificationStyleSecondRequestWaitsForInputAgain) {
  makeDialog({.has_monitor_event = true, .delay_close = true, .auto_close = false});
  show("first");
  generator_.moveMouseToScreen(QPointF(600, 500));
  time_.advance(4);
  show("second");
  // The pending close was cancelled before the data was parsed.
  EXPECT_EQ(view()->calls.back(), "updateView");
  EXPECT_EQ(view()->calls[view()->calls.size() - 2], "parseData second");
  EXPECT_FALSE(view()->autoClose());
  time_.advance(60);
  EXPECT_TRUE(visible());
  generator_.moveMouseToScreen(QPointF(650, 500));
  EXPECT_DOUBLE_EQ(time_.nextDueIn(), 6.0);
}

// Views that arm at once (the tip window and the collection result).
TEST_F(BaseViewTest, ArmedAtStartViewsCountFromTheRequest) {
  for (double delay : {1.5, 6.0}) {
    makeDialog(
        {.has_monitor_event = false, .delay_close = true, .auto_close = true, .delay_time = delay});
    show("first");
    time_.advance(delay - 0.5);
    EXPECT_TRUE(visible()) << delay;
    // A second request cancels before parsing and restarts the countdown in full afterwards.
    show("second");
    EXPECT_EQ(view()->calls[view()->calls.size() - 2], "parseData second") << delay;
    EXPECT_DOUBLE_EQ(time_.nextDueIn(), delay);
    time_.advance(delay - 0.01);
    EXPECT_TRUE(visible()) << delay;
    time_.advance(0.01);
    EXPECT_FALSE(visible()) << delay;
  }
}

TEST_F(BaseViewTest, StaleTimerOnlyLogs) {
  makeDialog({.has_monitor_event = false, .delay_close = true, .auto_close = false});
  show();
  platform::LogCapture log;
  view()->runAutoCloseEvent();
  EXPECT_TRUE(log.contains("[BaseView]runAutoCloseEvent,autoClose_ = n"));
  EXPECT_EQ(log.count("[BaseView]runAutoCloseEvent"), 1u);
  EXPECT_EQ(view()->count("runCloseEvent"), 0u);
  EXPECT_TRUE(visible());
}

TEST_F(BaseViewTest, PointerReportsGoToTheHooksInWindowCoordinates) {
  makeDialog({});
  show();
  view()->calls.clear();
  generator_.moveMouseTo(QPointF(20, 30));
  generator_.moveMouseTo(QPointF(250, 30));
  ASSERT_EQ(view()->calls.size(), 2u);
  EXPECT_EQ(view()->calls[0], "entered 20,30");
  EXPECT_EQ(view()->calls[1], "exited 250,30");
  EXPECT_FALSE(view()->isMouseInside());
}

// The click rule: a release less than 3 points from its press, in each axis, is a click; in a
// window that moves with the drag the distance is the window's movement.
TEST_F(BaseViewTest, ClickNeedsPressAndReleaseCloserThanThreePoints) {
  struct Case {
    QPointF move;
    bool click;
  };
  const Case cases[] = {{{0, 0}, true},  {{2, 2}, true},   {{-2, 2}, true},  {{3, 0}, false},
                        {{0, 3}, false}, {{-3, 0}, false}, {{0, -3}, false}, {{2, 3}, false}};
  for (bool can_move : {false, true}) {
    for (const Case& c : cases) {
      makeDialog({}, can_move);
      show();
      generator_.moveMouseTo(QPointF(50, 50));
      view()->calls.clear();
      generator_.dragMouseBy(c.move.x(), c.move.y());
      EXPECT_EQ(view()->count("click"), c.click ? 1u : 0u)
          << c.move.x() << "," << c.move.y() << " movable " << can_move;
    }
  }
}

TEST_F(BaseViewTest, DragReportsTheOffsetFromThePressAndMovesAMovableWindow) {
  makeDialog({}, /*can_move=*/false);
  show();
  generator_.moveMouseTo(QPointF(50, 50));
  view()->calls.clear();
  generator_.pressLeftButton();
  generator_.moveMouseBy(10, -5);
  generator_.moveMouseBy(5, 0);
  generator_.releaseLeftButton();
  EXPECT_EQ(view()->calls, (Calls{"dragged 10,-5", "dragged 15,-5"}));
  EXPECT_EQ(controller_->window()->frame().topLeft(), QPointF(100, 100));

  makeDialog({}, /*can_move=*/true);
  show();
  generator_.moveMouseTo(QPointF(50, 50));
  view()->calls.clear();
  generator_.dragMouseBy(40, -30, 4);
  EXPECT_EQ(controller_->window()->frame().topLeft(), QPointF(140, 70));
  EXPECT_EQ(view()->count("click"), 0u);
}

// A press on a control is the control's, whether it is enabled or not: a disabled one swallows
// it instead of letting it through to the view as a click.
TEST_F(BaseViewTest, PressOnADisabledControlIsNoClickOfTheView) {
  for (bool enabled : {true, false}) {
    makeDialog({});
    show();
    auto* custom = new CustomButton(QRectF(10, 10, 40, 30));
    auto* push = new ThreeStateButton(QRectF(60, 10, 40, 30));
    // One of Qt's own controls, as a dialog's text field is.
    auto* field = new QLineEdit(view());
    field->setGeometry(110, 60, 40, 30);  // Qt's top-left: (110, 10) from the bottom
    int presses = 0;
    QObject::connect(custom, &CustomButton::clicked, [&] { ++presses; });
    QObject::connect(push, &ThreeStateButton::clicked, [&] { ++presses; });
    for (QWidget* control : {static_cast<QWidget*>(custom), static_cast<QWidget*>(push),
                             static_cast<QWidget*>(field)}) {
      view()->addSubview(control);
      control->setEnabled(enabled);
    }
    for (const QPointF& point : {QPointF(30, 25), QPointF(80, 25), QPointF(130, 25)}) {
      generator_.moveMouseTo(point);
      view()->calls.clear();
      generator_.clickLeftButton();
      EXPECT_EQ(view()->count("click"), 0u) << "enabled " << enabled << " at " << point.x();
    }
    EXPECT_EQ(presses, enabled ? 2 : 0);
  }
}

TEST_F(BaseViewTest, RightButtonIsNoClick) {
  makeDialog({});
  show();
  generator_.moveMouseTo(QPointF(50, 50));
  view()->calls.clear();
  generator_.clickRightButton();
  EXPECT_EQ(view()->count("click"), 0u);
}

TEST_F(BaseViewTest, QuittingClosesEveryOpenDialog) {
  makeDialog({});
  show();
  auto second = BaseWndController::create<TestController>(ControllerOptions{});
  second->show(nullptr, "{}", nullptr, nullptr);
  ASSERT_TRUE(visible());
  ASSERT_TRUE(second->window()->isVisible());
  platform::LogCapture log;
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  EXPECT_FALSE(visible());
  EXPECT_FALSE(second->window()->isVisible());
  EXPECT_EQ(log.count("msg_base_panel:  appWillTerminate"), 2u);
}

}  // namespace
}  // namespace trellis
