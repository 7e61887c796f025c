#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>

#include <cstdlib>
#include <memory>

#include "platform/base/main_thread.h"
#include "platform/ui/compositing_watch.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/event_counter.h"
#include "platform/ui/test_support/window_exposure.h"
#include "tests/support/child_process.h"
#include "tests/support/test_child.h"
#include "trellis/ui/test_support/test_controller.h"

namespace trellis {
namespace {

const QColor kDesktop(0, 192, 0);
// Pixels of the capture around the window's frame, more than its shadow spreads.
constexpr int kAround = 12;

bool near(const QColor& a, const QColor& b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// The screen as the user sees it, over the window's frame and kAround pixels around it.
QImage capture(const ui::View& window) {
  const QRect area =
      ui::toQtGlobal(window.frame()).toRect().adjusted(-kAround, -kAround, kAround, kAround);
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
      .toImage();
}

// A rounded, shadowed dialog over a plain green desktop, seen through a capture of the root
// window, as the window manager and (when one runs) the compositing manager put it together.
class WindowCornersX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ui::CompositingWatch::instance().isActive())
        << "a compositing manager already runs on this display";
    ASSERT_EQ(test_support::runTestProgram("xsetroot", {"-solid", kDesktop.name().toStdString()}),
              0);
    // A window of the application beside the dialog's left edge, under its shadow only.
    under_.setGeometry(380, 600, 20, 40);
    under_.show();
    ASSERT_TRUE(ui::test::waitUntilExposed(under_));
    test::ControllerOptions options;
    options.content_rect = QRectF(0, 0, 200, 120);
    options.radius = 10;
    controller_ = BaseWndController::create<test::TestController>(options);
    WndParam param{};
    param.x = 400;
    param.y = 400;
    controller_->show(&param, "{}", nullptr, nullptr);
    ASSERT_TRUE(ui::test::waitUntilExposed(*window()));
    frame_ = window()->frame();
  }
  void TearDown() override {
    controller_.reset();
    test_support::runTestProgram("xsetroot", {"-def"});
  }

  BaseWindow* window() const { return controller_->window(); }
  QColor desktop() const { return shot_.pixelColor(0, 0); }

  // Waits for the window's white content on the screen, then checks that its corners show the
  // desktop as it shows beside the window (a compositing manager paints its own backdrop; a
  // shadow may darken it a little there) and that an edge sets the white window apart.
  void expectCornersShowTheDesktop(const char* when, int tolerance = 8) {
    const int w = static_cast<int>(frame_.width());
    const int h = static_cast<int>(frame_.height());
    const QPoint centre(kAround + w / 2, kAround + h / 2);
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] {
          shot_ = capture(*window());
          return near(shot_.pixelColor(centre), Qt::white) &&
                 near(shot_.pixelColor(kAround, kAround), desktop(), tolerance);
        },
        10000))
        << when << ": centre " << shot_.pixelColor(centre).name().toStdString() << ", corner "
        << shot_.pixelColor(kAround, kAround).name().toStdString() << ", desktop "
        << desktop().name().toStdString();
    EXPECT_FALSE(near(desktop(), Qt::black, 48)) << when;
    const int left = kAround;
    const int right = kAround + w - 1;
    const int top = kAround;
    const int bottom = kAround + h - 1;
    for (const QPoint corner :
         {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)}) {
      EXPECT_TRUE(near(shot_.pixelColor(corner), desktop(), tolerance))
          << when << " at " << corner.x() << "," << corner.y() << ": "
          << shot_.pixelColor(corner).name().toStdString() << ", desktop "
          << desktop().name().toStdString();
    }
    // The edge sets the white window apart.
    const QColor edge = shot_.pixelColor(kAround + w / 2, top);
    EXPECT_LT(edge.red(), 245) << when << ": " << edge.name().toStdString();
    EXPECT_FALSE(near(edge, desktop())) << when;
  }

  QWidget under_{nullptr, Qt::Window | Qt::FramelessWindowHint};
  std::unique_ptr<test::TestController> controller_;
  QRectF frame_;
  // The last capture.
  QImage shot_;
};

TEST_F(WindowCornersX11Test, CornersShowTheDesktopWithAndWithoutACompositingManager) {
  expectCornersShowTheDesktop("without a compositing manager");
  EXPECT_FALSE(window()->mask().isEmpty()) << "the window is not shaped";

  const QString program = QStandardPaths::findExecutable("xcompmgr");
  ASSERT_FALSE(program.isEmpty()) << "xcompmgr is missing (./x setup installs it)";
  auto compositor = std::make_unique<test_support::ChildProcess>(program.toStdString(),
                                                                 std::vector<std::string>{});
  ASSERT_TRUE(compositor->started());
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return ui::CompositingWatch::instance().isActive(); }, 10000))
      << "the compositing manager's arrival went unnoticed";
  EXPECT_TRUE(window()->mask().isEmpty()) << "a composited window keeps translucent corners";
  // The frame stays where the request put it; the shadow goes into a margin around it, where
  // the desktop shows darkened below the window.
  EXPECT_EQ(window()->frame(), frame_);
  const QPoint below(kAround + static_cast<int>(frame_.width()) / 2,
                     kAround + static_cast<int>(frame_.height()) + 2);
  EXPECT_TRUE(platform::runMainLoopUntil(
      [&] {
        shot_ = capture(*window());
        return shot_.pixelColor(below).green() < desktop().green() - 5;
      },
      10000))
      << "no shadow under the window: " << shot_.pixelColor(below).name().toStdString() << " on "
      << desktop().name().toStdString() << "; window " << window()->geometry().width() << "x"
      << window()->geometry().height();
  expectCornersShowTheDesktop("with a compositing manager", 24);
  // A click on the shadow goes to the window below it.
  ui::test::EventCounter under_presses(under_, QEvent::MouseButtonPress);
  ui::test::EventCounter dialog_presses(*window()->contentView(), QEvent::MouseButtonPress);
  const QPoint on_shadow = ui::toQtGlobal(QPointF(frame_.x() - 3, frame_.center().y())).toPoint();
  ASSERT_EQ(
      test_support::runTestProgram("xdotool", {"mousemove", "--sync", std::to_string(on_shadow.x()),
                                               std::to_string(on_shadow.y()), "click", "1"}),
      0);
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return under_presses.count() > 0; }, 5000));
  EXPECT_EQ(dialog_presses.count(), 0);

  compositor.reset();  // this test's own xcompmgr, by its process id, ended and reaped
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return !ui::CompositingWatch::instance().isActive(); }, 10000))
      << "the compositing manager's end went unnoticed";
  EXPECT_FALSE(window()->mask().isEmpty());
  EXPECT_EQ(window()->frame(), frame_);
  expectCornersShowTheDesktop("after the compositing manager ended");
}

TEST_F(WindowCornersX11Test, CornersStayRoundWhenTheWindowIsShownAgainAfterClosing) {
  expectCornersShowTheDesktop("first showing");
  // Closing gives up the native window; the next showing makes a new one, which must get the
  // shape as well.
  window()->close();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return !window()->isVisible(); }, 5000));
  WndParam param{};
  param.x = 400;
  param.y = 400;
  controller_->show(&param, "{}", nullptr, nullptr);
  ASSERT_TRUE(ui::test::waitUntilExposed(*window()));
  expectCornersShowTheDesktop("shown again");
}

}  // namespace
}  // namespace trellis
