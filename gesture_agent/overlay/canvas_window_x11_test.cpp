#include "gesture_agent/overlay/canvas_window_controller.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <vector>

#include "gesture_agent/overlay/canvas_settings.h"
#include "gesture_agent/overlay/canvas_window.h"
#include "gesture_agent/recognizer/direction_recognizer.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/window_exposure.h"
#include "tests/support/test_child.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>

namespace gesture {
namespace {

using Type = GestureEvent::Type;

const QColor kTargetColour(200, 40, 40);

struct Switches : CanvasSettings {
  // CanvasSettings:
  bool pathEnabled() const override { return true; }
  bool noteEnabled() const override { return true; }
};

// An ordinary application window under the overlay that records the presses it receives.
class TargetWindow : public QWidget {
 public:
  std::vector<QPoint> presses;  // global, top-left

 protected:
  // QWidget:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kTargetColour); }
  void mousePressEvent(QMouseEvent* event) override {
    presses.push_back(event->globalPosition().toPoint());
  }
};

// The child of the root window that holds `window` (its window-manager frame, or itself).
unsigned long rootChild(Display* display, unsigned long window) {
  for (;;) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
      return 0;
    }
    if (children) {
      XFree(children);
    }
    if (parent == root) {
      return window;
    }
    window = parent;
  }
}

// Position of `window` in the root's stacking order, bottom first.
int stackingIndex(Display* display, unsigned long window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  int index = -1;
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == window) {
      index = static_cast<int>(i);
    }
  }
  if (children) {
    XFree(children);
  }
  return index;
}

QString screenshotPath() {
  const char* build = std::getenv("TRELLIS_BUILD_DIR");
  const QString folder = QString(build && *build ? build : QDir::tempPath()) + "/screenshots";
  QDir().mkpath(folder);
  return folder + "/overlay_drag.png";
}

class CanvasWindowX11Test : public testing::Test {
 protected:
  CanvasWindowX11Test()
      : rules_(services_, scripts_),
        controller_(switches_, [this]() -> const RuleList& { return rules_; }),
        recognizer_([this](const std::string& d) { controller_.writeDirection(d); }) {
    rules_.initData("VaziVuveroz");
  }

  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    target_.setWindowTitle("target");
    target_.setGeometry(200, 200, 800, 500);
    target_.show();
    ASSERT_TRUE(platform::runMainLoopUntil([&] { return target_.isActiveWindow(); }, 10000));
  }

  void TearDown() override {
    if (display_) {
      XCloseDisplay(display_);
    }
  }

  // A gesture over the target window, fed as the agent feeds it: leftward from (700, 400) to
  // (400, 400), downward to (400, 500), leftward again to (350, 500), in steps of 10 pixels.
  void dragOverTarget() {
    const QPointF start = ui::fromQtGlobal(QPointF(700, 400));
    QCursor::setPos(QPoint(700, 400));
    controller_.reinitWindow();
    controller_.handleMouseEvent({Type::kRightMouseDown, start});
    recognizer_.setLastLocation(start);
    for (int step = 1; step <= 30; ++step) {
      dragTo(start + QPointF(-10.0 * step, 0));
    }
    for (int step = 1; step <= 10; ++step) {
      dragTo(start + QPointF(-300, -10.0 * step));
    }
    for (int step = 1; step <= 5; ++step) {
      dragTo(start + QPointF(-300 - 10.0 * step, -100));
    }
  }

  // One drag event in its own pass of the event loop, as events come from the server: the loop
  // runs until the overlay's shape follows what the canvas draws.
  void dragTo(const QPointF& point) {
    controller_.handleMouseEvent({Type::kRightMouseDragged, point});
    recognizer_.updateDirections(point);
    const CanvasWindow& overlay = controller_.window();
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] { return overlay.mask() == controller_.canvas().drawnRegion(); }, 10000));
  }

  Display* display_ = nullptr;
  TargetWindow target_;
  RecordingActionServices services_;
  AppleScriptsList scripts_;
  RuleList rules_;
  Switches switches_;
  CanvasWindowController controller_;
  DirectionRecognizer recognizer_;
};

TEST_F(CanvasWindowX11Test, OverlayLiesAboveOutsideTheWindowManagerAndSeeThrough) {
  dragOverTarget();
  ASSERT_EQ(recognizer_.direction(), "LDL");
  CanvasWindow& overlay = controller_.window();
  ASSERT_TRUE(ui::test::waitUntilExposed(overlay));

  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display_, overlay.winId(), &attributes));
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_GT(stackingIndex(display_, overlay.winId()),
            stackingIndex(display_, rootChild(display_, target_.winId())));

  // Trail (blue), note box "无动作" (gradient) with its lower-left corner at the end of the trail,
  // and the target window shown unchanged everywhere else, though no compositor runs. The box
  // (about 72 x 40, from x = 350) is sampled at both ends, clear of the text; its left end is the
  // strip the last step uncovered, where the shape grew after the content was painted. The screen
  // is read until the server has drawn everything (or the deadline passes).
  const auto near = [](int value, int expected) { return std::abs(value - expected) <= 12; };
  QImage screen;
  const bool drawn = platform::runMainLoopUntil(
      [&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        const QRgb trail = screen.pixel(550, 400);
        const QRgb note_left = screen.pixel(354, 480);
        const QRgb note_right = screen.pixel(418, 480);
        return qBlue(trail) > 200 && qRed(trail) < 60 && near(qRed(note_left), 45) &&
               near(qGreen(note_left), 151) && qBlue(note_left) > 240 &&
               near(qRed(note_right), 71) && near(qGreen(note_right), 178) &&
               qBlue(note_right) > 240;
      },
      10000);
  screen.save(screenshotPath());
  EXPECT_TRUE(drawn) << "see " << screenshotPath().toStdString();
  EXPECT_EQ(QColor(screen.pixel(800, 600)), kTargetColour);
  EXPECT_EQ(QColor(screen.pixel(550, 300)), kTargetColour);
}

TEST_F(CanvasWindowX11Test, ClicksOnTheDrawnTrailReachTheWindowBeneath) {
  dragOverTarget();
  CanvasWindow& overlay = controller_.window();
  ASSERT_TRUE(ui::test::waitUntilExposed(overlay));
  ASSERT_TRUE(overlay.mask().contains(overlay.mapFromGlobal(QPoint(550, 400))));

  test_support::runTestProgram("xdotool", {"mousemove", "550", "400", "click", "1"});

  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !target_.presses.empty(); }, 10000));
  EXPECT_EQ(target_.presses[0], QPoint(550, 400));

  controller_.handleMouseEvent({Type::kRightMouseUp, ui::fromQtGlobal(QPointF(550, 400))});
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !overlay.isVisible(); }, 10000));
}

// On the two screens of tests/support/with_two_screens.sh (the primary 1920x1080 at the origin,
// a 1280x720 one to its right, top-aligned): a gesture started on the second screen moves the
// overlay there, and its trail starts under the pointer; a change of the screens moves it back.
TEST(TwoScreensOverlayTest, OverlayFollowsThePressAndReturnsOnAScreenChange) {
  if (QGuiApplication::screens().size() < 2) {
    GTEST_SKIP() << "one screen here; the two-screen run covers this";
  }
  Switches switches;
  RecordingActionServices services;
  AppleScriptsList scripts;
  RuleList rules(services, scripts);
  rules.initData("VaziVuveroz");
  CanvasWindowController controller(switches, [&]() -> const RuleList& { return rules; });
  EXPECT_EQ(controller.window().frame(), QRectF(0, 0, 1920, 1080));

  QCursor::setPos(QPoint(2500, 300));
  ASSERT_TRUE(platform::runMainLoopUntil([] { return QCursor::pos() == QPoint(2500, 300); }, 5000));
  controller.reinitWindow();
  EXPECT_EQ(controller.window().frame(), QRectF(1920, 360, 1280, 720));
  controller.handleMouseEvent({Type::kRightMouseDown, ui::pointerLocation()});
  controller.handleMouseEvent({Type::kRightMouseDragged, ui::pointerLocation() - QPointF(100, 0)});
  ASSERT_EQ(controller.canvas().points().size(), 2u);
  // (2500, 300) from the top left is (2500, 780) from the bottom left; the overlay's origin is
  // (1920, 360).
  EXPECT_EQ(controller.canvas().points().front(), QPointF(580, 420));
  EXPECT_EQ(controller.canvas().points().back(), QPointF(480, 420));

  controller.handleScreenParametersChange();
  EXPECT_EQ(controller.window().frame(), QRectF(0, 0, 1920, 1080));
  EXPECT_EQ(QSizeF(controller.canvas().size()), QSizeF(1920, 1080));
}

}  // namespace
}  // namespace gesture
