#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

#include "platform/base/main_thread.h"
#include "platform/ui/compositing_watch.h"
#include "platform/ui/test_support/window_exposure.h"
#include "trellis/ui/test_support/test_controller.h"

namespace trellis {
namespace {

const QColor kDesktop(0, 192, 0);

bool near(const QColor& a, const QColor& b, int tolerance = 8) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

// Pixels of the capture around the window that belong to the desktop.
constexpr int kAround = 4;

// The screen as the user sees it, over the window's rectangle and kAround pixels around it.
QImage capture(const QWidget& window) {
  const QRect area = window.geometry().adjusted(-kAround, -kAround, kAround, kAround);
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
    ASSERT_EQ(QProcess::execute("xsetroot", {"-solid", kDesktop.name()}), 0);
    test::ControllerOptions options;
    options.content_rect = QRectF(0, 0, 200, 120);
    options.radius = 10;
    controller_ = BaseWndController::create<test::TestController>(options);
    WndParam param{};
    param.x = 400;
    param.y = 400;
    controller_->show(&param, "{}", nullptr, nullptr);
    ASSERT_TRUE(ui::test::waitUntilExposed(*window()));
  }
  void TearDown() override {
    controller_.reset();
    QProcess::execute("xsetroot", {"-def"});
  }

  QWidget* window() const { return controller_->window(); }

  // Waits for the window's white content on the screen, then checks that its corners show the
  // desktop as it shows beside the window (a compositing manager paints its own backdrop) and
  // that an edge sets the white window apart.
  void expectCornersShowTheDesktop(const char* when) {
    QImage shot;
    const int w = window()->width();
    const int h = window()->height();
    const QPoint centre(kAround + w / 2, kAround + h / 2);
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] {
          shot = capture(*window());
          return near(shot.pixelColor(centre), Qt::white) &&
                 near(shot.pixelColor(kAround, kAround), shot.pixelColor(0, 0));
        },
        10000))
        << when << ": centre " << shot.pixelColor(centre).name().toStdString() << ", corner "
        << shot.pixelColor(kAround, kAround).name().toStdString() << ", desktop "
        << shot.pixelColor(0, 0).name().toStdString();
    const QColor desktop = shot.pixelColor(0, 0);
    EXPECT_FALSE(near(desktop, Qt::black)) << when;
    const int left = kAround;
    const int right = kAround + w - 1;
    const int top = kAround;
    const int bottom = kAround + h - 1;
    for (const QPoint corner :
         {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)}) {
      EXPECT_TRUE(near(shot.pixelColor(corner), desktop))
          << when << " at " << corner.x() << "," << corner.y() << ": "
          << shot.pixelColor(corner).name().toStdString() << ", desktop "
          << desktop.name().toStdString();
    }
    // The edge that stands for the shadow sets the white window apart.
    const QColor edge = shot.pixelColor(kAround + w / 2, top);
    EXPECT_LT(edge.red(), 245) << when << ": " << edge.name().toStdString();
    EXPECT_FALSE(near(edge, desktop)) << when;
  }

  std::unique_ptr<test::TestController> controller_;
};

TEST_F(WindowCornersX11Test, CornersShowTheDesktopWithAndWithoutACompositingManager) {
  expectCornersShowTheDesktop("without a compositing manager");
  EXPECT_FALSE(window()->mask().isEmpty()) << "the window is not shaped";

  const QString program = QStandardPaths::findExecutable("xcompmgr");
  ASSERT_FALSE(program.isEmpty()) << "xcompmgr is missing (./x setup installs it)";
  QProcess compositor;
  compositor.start(program, {});
  ASSERT_TRUE(compositor.waitForStarted());
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return ui::CompositingWatch::instance().isActive(); }, 10000))
      << "the compositing manager's arrival went unnoticed";
  EXPECT_TRUE(window()->mask().isEmpty()) << "a composited window keeps translucent corners";
  expectCornersShowTheDesktop("with a compositing manager");

  compositor.terminate();  // this test's own xcompmgr, by its process id
  ASSERT_TRUE(compositor.waitForFinished(10000));
  ASSERT_TRUE(platform::runMainLoopUntil(
      [&] { return !ui::CompositingWatch::instance().isActive(); }, 10000))
      << "the compositing manager's end went unnoticed";
  EXPECT_FALSE(window()->mask().isEmpty());
  expectCornersShowTheDesktop("after the compositing manager ended");
}

}  // namespace
}  // namespace trellis
