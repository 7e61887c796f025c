// The viewer window on a real X server with a window manager: its first picture sizes it on the
// screen it is on.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "lumora/host/lumora_controller.h"
#include "lumora/test_support/viewer_test.h"
#include "lumora/window/canvas_view.h"
#include "lumora/window/lumora_window_controller.h"
#include "lumora/window/viewer_geometry.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"
#include "tests/support/test_images.h"

namespace lumora {
namespace {

class ViewerWindowX11Test : public test::ViewerTest {
 protected:
  // Opens the viewer on one picture held back by the server, so that the window opens without
  // it once the wait for it is over, puts the window on `screen`, then lets the picture arrive;
  // returns the viewer once it has been fitted.
  LumoraWindowController* openOn(QScreen* screen, const std::string& name, const QSize& size) {
    server_.add(name, test_support::makeJpeg(size, QColor(120, 60, 160), 60));
    server_.hold("/img/" + name);
    LumoraWindowController* viewer = open(imageList({name}));
    if (!viewer) {
      return nullptr;
    }
    QWidget* window = viewer->window();
    clock().advance(LumoraWindowController::kFirstPictureWaitSeconds);
    waitFor([&] { return window->isVisible(); });
    const QRect area = screen->availableGeometry();
    window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    waitFor([&] { return window->screen() == screen; }, 3000);
    server_.release("/img/" + name);
    waitForAllLoaded();
    waitFor([&] { return viewer->canvas()->frame().width() > 100; }, 3000);
    waitFor([] { return false; }, 300);  // the window manager places the new frame
    return viewer;
  }

  // The window took the frame the rules give for its first picture on that screen's visible
  // area, from the description's 800 x 600, and the window system kept it there.
  static void expectFittedOn(LumoraWindowController* viewer, QScreen* screen, const QSizeF& image) {
    const QRectF visible = ui::fromQtGlobal(QRectF(screen->availableGeometry()));
    const QSizeF fit = ViewerGeometry::screenFit(image, visible);
    const auto expected = ViewerGeometry::adjustCanvasFrame(image, {800, 600}, visible, true);
    ASSERT_TRUE(expected.window_changes);
    const QRectF frame = ui::windowFrame(viewer->window());
    EXPECT_NEAR(frame.width(), expected.window.width(), 1.0);
    EXPECT_NEAR(frame.height(), expected.window.height(), 1.0);
    EXPECT_NEAR(frame.x(), expected.window.x(), 1.0);
    EXPECT_LE(frame.width(), visible.width() + 0.5);
    EXPECT_LE(frame.height(), visible.height() + 0.5);
    EXPECT_EQ(viewer->window()->screen(), screen);
    EXPECT_NEAR(viewer->canvas()->frame().width(), fit.width(), 1.0);
    EXPECT_NEAR(viewer->canvas()->frame().height(), fit.height(), 1.0);
  }
};

TEST_F(ViewerWindowX11Test, FirstPictureFitsTheWindowToTheScreen) {
  QScreen* screen = QGuiApplication::primaryScreen();
  LumoraWindowController* viewer = openOn(screen, "portrait.jpg", QSize(1200, 2400));
  ASSERT_TRUE(viewer);
  expectFittedOn(viewer, screen, QSizeF(1200, 2400));
  viewer->window()->grab().save("/tmp/lumora-portrait.png");
}

// Notes the window's size at each Show and every later change of it while shown.
class ResizeRecorder : public QObject {
 public:
  explicit ResizeRecorder(QWidget* window) { window->installEventFilter(this); }
  QSize sizeAtShow;
  int resizesWhileShown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
      sizeAtShow = window->size();
    } else if (event->type() == QEvent::Resize && window->isVisible()) {
      ++resizesWhileShown;
    }
    return false;
  }
};

TEST_F(ViewerWindowX11Test, WindowOpensAtItsFirstPicturesSizeAndKeepsIt) {
  const QSize picture(1600, 1200);
  server_.add("sized.jpg", test_support::makeJpeg(picture, QColor(120, 60, 160), 60));
  server_.hold("/img/sized.jpg");
  LumoraWindowController* viewer = open(imageList({"sized.jpg"}));
  ASSERT_TRUE(viewer);
  ResizeRecorder recorder(viewer->window());
  ASSERT_TRUE(server_.waitForRequests(1, 5000));
  waitFor([] { return false; }, 50);
  EXPECT_FALSE(viewer->window()->isVisible());  // the picture is on its way
  server_.release("/img/sized.jpg");
  ASSERT_TRUE(waitForAllLoaded());
  ASSERT_TRUE(waitFor([&] { return viewer->window()->isVisible(); }));
  waitFor([] { return false; }, 300);  // the window manager maps the frame
  // It opened at the frame its picture takes and was not resized after that.
  expectFittedOn(viewer, QGuiApplication::primaryScreen(), QSizeF(picture));
  EXPECT_EQ(QSizeF(recorder.sizeAtShow), ui::windowFrame(viewer->window()).size());
  EXPECT_EQ(recorder.resizesWhileShown, 0);
}

// Runs again on the private two-screen server (the TwoScreens cases).
class TwoScreensViewerTest : public ViewerWindowX11Test {};

TEST_F(TwoScreensViewerTest, FirstPictureFitsOnTheRightScreen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2) {
    GTEST_SKIP() << "one screen";
  }
  QScreen* right =
      screens[0]->geometry().x() > screens[1]->geometry().x() ? screens[0] : screens[1];
  LumoraWindowController* viewer = openOn(right, "wide.jpg", QSize(5000, 2000));
  ASSERT_TRUE(viewer);
  expectFittedOn(viewer, right, QSizeF(4000, 1600));
  EXPECT_TRUE(right->geometry().contains(viewer->window()->geometry().center()));
}

}  // namespace
}  // namespace lumora
