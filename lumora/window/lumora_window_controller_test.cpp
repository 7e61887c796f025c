/*
 * Drives a whole viewer window from outside and checks what a user would see: the canvas, side
 * buttons, messages, strip, full screen, and the replacement of one viewer by the next. A test
 * first puts pictures on the fixture's server, then opens a viewer for a list of names, acts
 * through the controller's methods or through generated input, and reads the state back from the
 * controller and its views. Two kinds of time are in play: clock() moves the timed waits of
 * messages and controls by hand, while waitFor lets real time pass for loading, the slideshow and
 * full-screen changes. Points given to the event generator, like canvas and layer frames, have
 * their origin at the bottom left, so points taken from Qt widgets are flipped first.
 */
#include "lumora/window/lumora_window_controller.h"

#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGestureEvent>
#include <QLabel>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTemporaryDir>

#include "lumora/host/lumora_controller.h"
#include "lumora/host/lumora_resources.h"
#include "lumora/host/notification_center.h"
#include "lumora/model/images_model.h"
#include "lumora/test_support/viewer_test.h"
#include "lumora/widgets/hover_image_button.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/widgets/thumbnail_view_controller.h"
#include "lumora/window/canvas_view.h"
#include "lumora/window/viewer_geometry.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/virtual_time.h"
#include "tests/support/test_images.h"

#include <cmath>
#include <functional>

namespace lumora {
namespace {

// Adds the steps the tests share on top of ViewerTest, which brings the picture server, the
// virtual clock and the captured log.
class LumoraWindowControllerTest : public test::ViewerTest {
 protected:
  // Opens the list and returns once loading has ended, which includes pictures that failed: the
  // thumbnail test comes through here with a 404. The pictures must be on the server beforehand.
  // gtest's ASSERT macros need a function returning void, so the checks in here are EXPECTs and
  // each caller asserts the returned pointer itself.
  LumoraWindowController* openLoaded(const std::vector<std::string>& names, int c_index = 0) {
    LumoraWindowController* viewer = open(imageList(names, c_index));
    EXPECT_TRUE(viewer);
    EXPECT_TRUE(waitForAllLoaded());
    // A condition that never holds makes waitFor use up its whole time, so this is a fixed pause
    // and its false result is ignored.
    waitFor([] { return false; }, 20);  // the last notifications
    return viewer;
  }

  // Serves one JPEG of the given size under each name. Several tests count on the default of 640
  // by 400, which fits the window unscaled, when they compare canvas frames or work out zoomed
  // widths.
  void addPictures(const std::vector<std::string>& names, const QSize& size = QSize(640, 400)) {
    for (const std::string& name : names) {
      server_.add(name, test_support::makeJpeg(size));
    }
  }

  // Writes what the window draws to a PNG for looking at. The result of save() is not checked, so
  // the test's outcome does not depend on the file.
  static void saveShot(LumoraWindowController* viewer, const char* name) {
    viewer->window()->grab().save(QString("/tmp/lumora-%1.png").arg(name));
  }
};

// The list starts at index 1, so a viewer that ignored the starting index and fell back to 0 would
// fail here. Selection and model have to agree on it.
TEST_F(LumoraWindowControllerTest, WindowShowsTheFirstPictureWhenItArrives) {
  addPictures({"w0.jpg", "w1.jpg"});
  LumoraWindowController* viewer = openLoaded({"w0.jpg", "w1.jpg"}, 1);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->window()->windowTitle(), "图片查看器");
  EXPECT_TRUE(viewer->window()->isVisible());
  EXPECT_EQ(viewer->selectionIndex(), 1u);
  EXPECT_EQ(viewer->model().precedence_index(), 1u);
  EXPECT_FALSE(viewer->isLoading());
  EXPECT_TRUE(viewer->canvasHasMenu());
  EXPECT_EQ(viewer->canvas()->layerBackground(), QColor(Qt::white));
  EXPECT_EQ(viewer->canvas()->frame().size(), QSizeF(640, 400));
  EXPECT_TRUE(log_.contains("[Lumora] initWithWindowNibPath success"));
  saveShot(viewer, "landscape");
}

TEST_F(LumoraWindowControllerTest, WindowWaitsForItsFirstPictureOnlySoLong) {
  addPictures({"slow.jpg"});
  // The hold has to be in place before the viewer opens, otherwise the picture could arrive before
  // the wait is observed.
  server_.hold("/img/slow.jpg");
  LumoraWindowController* viewer = open(imageList({"slow.jpg"}));
  ASSERT_TRUE(viewer);
  // Makes sure the request has reached the server and is being held there before the clock moves,
  // so what follows is the wait for a slow picture and not for a request still to be sent.
  ASSERT_TRUE(server_.waitForRequests(1, 5000));
  EXPECT_TRUE(viewer->isAwaitingFirstPicture());
  // Stops at 0.29 s, just short of the 0.3 s limit; the next advance of 0.02 s brings the clock to
  // 0.31 s and past it.
  clock().advance(LumoraWindowController::kFirstPictureWaitSeconds - 0.01);
  EXPECT_FALSE(viewer->window()->isVisible());
  // The picture is slow to come: the window opens with the loading animation.
  clock().advance(0.02);
  ASSERT_TRUE(viewer->window()->isVisible());
  EXPECT_FALSE(viewer->isAwaitingFirstPicture());
  EXPECT_TRUE(viewer->canvas()->isAnimated());
  // The control bar and the picture's menu wait for the picture.
  QWidget* bar = viewer->window()->findChild<QWidget*>("btnContainerView");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_FALSE(viewer->canvasHasMenu());
  server_.release("/img/slow.jpg");
  ASSERT_TRUE(waitForAllLoaded());
  waitFor([] { return false; }, 50);
  // The late picture replaces the animation in the window that is already open, and brings the bar
  // and the menu with it.
  EXPECT_FALSE(viewer->canvas()->isAnimated());
  EXPECT_EQ(viewer->canvas()->frame().size(), QSizeF(640, 400));
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(viewer->canvasHasMenu());
}

TEST_F(LumoraWindowControllerTest, WindowClosedBeforeItsFirstPictureNeverOpens) {
  addPictures({"never.jpg"});
  server_.hold("/img/never.jpg");
  LumoraWindowController* viewer = open(imageList({"never.jpg"}));
  ASSERT_TRUE(viewer);
  LumoraController::getInstance().close();
  EXPECT_FALSE(viewer->isAwaitingFirstPicture());
  // Both things that open a waiting window are now tried on the closed one: the time limit, passed
  // at 0.6 s, and then the arrival of the picture. Neither may show it.
  clock().advance(LumoraWindowController::kFirstPictureWaitSeconds * 2);
  server_.release("/img/never.jpg");
  ASSERT_TRUE(waitForAllLoaded());
  waitFor([] { return false; }, 50);
  EXPECT_FALSE(viewer->window()->isVisible());
}

TEST_F(LumoraWindowControllerTest, OneImageHasNoSlideshowAndWarnsAtBothEnds) {
  addPictures({"single.jpg"});
  LumoraWindowController* viewer = openLoaded({"single.jpg"});
  ASSERT_TRUE(viewer);
  // With one picture there is nothing to advance to, so the play button stays hidden.
  EXPECT_TRUE(viewer->button("playBtn")->isHidden());
  viewer->prevImage(true);
  EXPECT_EQ(viewer->hud().text(), "已是第一张");
  clock().advance(2.1);
  // The first message has to be gone before the next call, because a message that comes while a
  // timed one is up is dropped and the second text would never show.
  EXPECT_FALSE(viewer->hud().isShown());
  viewer->nextImage(true);
  EXPECT_EQ(viewer->hud().text(), "已是最后一张");
  clock().advance(2.1);
}

// Covers the life of a timed message: what each result code shows, how long it stays, what happens
// to a message that comes too early, and how the font adapts.
TEST_F(LumoraWindowControllerTest, TimedHudHidesAfterTwoSecondsAndDropsWhatComesMeanwhile) {
  addPictures({"hud.jpg"});
  LumoraWindowController* viewer = openLoaded({"hud.jpg"});
  ASSERT_TRUE(viewer);
  viewer->MsgBubbleSendImageCallBack(1);
  EXPECT_TRUE(viewer->hud().isShown());
  EXPECT_EQ(viewer->hud().text(), "发送成功");
  viewer->MsgBubbleSendImageCallBack(0);  // within two seconds: lost
  clock().advance(1.9);
  // At 1.9 s the first text still stands, neither replaced by the second message nor hidden early.
  // The next 0.2 s passes the two-second limit.
  EXPECT_EQ(viewer->hud().text(), "发送成功");
  clock().advance(0.2);
  EXPECT_FALSE(viewer->hud().isShown());
  struct Case {
    int result;
    const char* text;
  };
  for (const Case& c : {Case{0, "发送失败"}, Case{-1, "已取消"}}) {
    viewer->MsgBubbleSendImageCallBack(c.result);
    EXPECT_EQ(viewer->hud().text(), c.text);
    clock().advance(2.1);
  }
  // A code other than 1, 0 and -1 shows nothing. The loop above ends with 2.1 s of waiting, so the
  // HUD is hidden and free here; otherwise a dropped message would look the same as no message.
  viewer->MsgBubbleSendImageCallBack(7);
  EXPECT_FALSE(viewer->hud().isShown());
  // A text too long for the field at 18 points is set smaller until it fits.
  viewer->showMsg(QString("很长的提示").repeated(12), kHudWarning);
  // The text is 60 characters long (5 repeated 12 times). The size may fall below 18 but not below
  // 4 points.
  EXPECT_LT(viewer->hud().fontSize(), 18);
  EXPECT_GE(viewer->hud().fontSize(), 4);
  clock().advance(2.1);
  viewer->showMsg("短", kHudWarning);
  // The reduced size belongs to one message: the next short text is back at 18.
  EXPECT_EQ(viewer->hud().fontSize(), 18);
  clock().advance(2.1);
}

// Starts on the last of three pictures, so the first step of the slideshow is already the one that
// wraps from 2 to 0.
TEST_F(LumoraWindowControllerTest, SlideshowWrapsFromTheLastImageToTheFirst) {
  addPictures({"s0.jpg", "s1.jpg", "s2.jpg"});
  LumoraWindowController* viewer = openLoaded({"s0.jpg", "s1.jpg", "s2.jpg"}, 2);
  ASSERT_TRUE(viewer);
  EXPECT_FALSE(viewer->button("playBtn")->isHidden());
  viewer->play();
  EXPECT_TRUE(viewer->isPlaying());
  EXPECT_FALSE(viewer->button("pauseBtn")->isHidden());
  // Waits in real time for the slideshow's step; the virtual clock is not moved here.
  EXPECT_TRUE(waitFor([&] { return viewer->selectionIndex() == 0; }, 4000));
  viewer->pause();
  EXPECT_FALSE(viewer->isPlaying());
  EXPECT_TRUE(viewer->button("pauseBtn")->isHidden());
  // Navigation by hand never wraps.
  viewer->prevImage(true);
  // The slideshow has just gone from the last picture to the first, yet going back by hand from
  // the first stays at 0 and shows the message.
  EXPECT_EQ(viewer->selectionIndex(), 0u);
  EXPECT_EQ(viewer->hud().text(), "已是第一张");
  clock().advance(2.1);
}

TEST_F(LumoraWindowControllerTest, SideButtonsShowWithinTheEdgeZones) {
  addPictures({"p0.jpg", "p1.jpg"});
  LumoraWindowController* viewer = openLoaded({"p0.jpg", "p1.jpg"});
  ASSERT_TRUE(viewer);
  ui::test::EventGenerator generator(viewer->window());
  const double W = viewer->window()->width();
  const double y = viewer->window()->height() / 2.0;
  struct Case {
    double x;
    bool previous;
    bool next;
  };
  // The values sit on both sides of each border: on the left 155 is inside the zone and 156
  // outside, on the right W - 155 is still outside and W - 154 inside. The last case must be one
  // that shows prevBtn, because the check after the loop needs a visible button for the
  // three-second timeout to hide.
  const Case cases[] = {{155, true, false},
                        {156, false, false},
                        {W - 155, false, false},
                        {W - 154, false, true},
                        {10, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Without this a button shown by the case before could still be visible and pass for the
    // result of this move.
    viewer->hideUIAndCursor();  // hides both
    generator.moveMouseTo({c.x, y});
    EXPECT_EQ(!viewer->button("prevBtn")->isHidden(), c.previous);
    EXPECT_EQ(!viewer->button("nextBtn")->isHidden(), c.next);
  }
  EXPECT_EQ(viewer->button("prevBtn")->toolTip(), "上一张");
  // Three seconds without an action hide them again.
  clock().advance(3.1);
  EXPECT_TRUE(viewer->button("prevBtn")->isHidden());
}

// The canvas menu is a window of its own: the pointer over it is not in the window's zones,
// wherever the menu's own points would land if taken for the window's.
TEST_F(LumoraWindowControllerTest, PointerOverTheCanvasMenuShowsNoSideButton) {
  addPictures({"m0.jpg", "m1.jpg"});
  LumoraWindowController* viewer = openLoaded({"m0.jpg", "m1.jpg"});
  ASSERT_TRUE(viewer);
  const QPoint centre = viewer->canvas()->rect().center();
  QContextMenuEvent open(QContextMenuEvent::Mouse, centre, viewer->canvas()->mapToGlobal(centre));
  QApplication::sendEvent(viewer->canvas(), &open);
  QMenu* menu = viewer->canvasMenu();
  ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }, 2000));
  viewer->hideUIAndCursor();
  // Half the height is the same line whether y is counted from the top or from the bottom, so this
  // value needs no flipping.
  const double y = viewer->window()->height() / 2.0;
  for (const double x : {10.0, viewer->window()->width() - 10.0}) {
    SCOPED_TRACE(x);
    // A point of the menu that maps, through the menu's place among the window's children, into
    // an edge zone of the window.
    const QPointF local(x - menu->pos().x(), y - menu->pos().y());
    // Sent straight to the menu, so the point under test is exactly the chosen one, whatever the
    // real pointer does. Both x values, 10 from either side, would show a side button if the move
    // were made in the window itself.
    QMouseEvent move(QEvent::MouseMove, local, menu->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(menu, &move);
    EXPECT_TRUE(viewer->button("prevBtn")->isHidden());
    EXPECT_TRUE(viewer->button("nextBtn")->isHidden());
  }
  menu->hide();
}

// Thirty steps are more than either limit allows, so the last ones must be refused. Zooming in
// stops after 24 steps, since 1.1^24 is about 9.85 and 1.1^25 about 10.83, past ten. Zooming out
// stops after 13, since 0.9^13 is about 0.254 and 0.9^14 about 0.229, below a quarter.
TEST_F(LumoraWindowControllerTest, ZoomStopsAtAQuarterAndAtTenTimesTheFittedWidth) {
  addPictures({"z.jpg"});
  LumoraWindowController* viewer = openLoaded({"z.jpg"});
  ASSERT_TRUE(viewer);
  const double fitted = viewer->canvasOriginRect().width();
  for (int i = 0; i < 30; ++i) {
    viewer->zoom_in(true);
  }
  EXPECT_NEAR(viewer->canvas()->layerFrame().width() / fitted, std::pow(1.1, 24), 1e-6);
  // Back to the fitted size, so that the steps out are counted from a zoom of 1 and not from 9.85.
  viewer->canvas()->transform().reset();
  for (int i = 0; i < 30; ++i) {
    viewer->zoom_out(false);
  }
  EXPECT_NEAR(viewer->canvas()->layerFrame().width() / fitted, std::pow(0.9, 13), 1e-6);
}

TEST_F(LumoraWindowControllerTest, PinchesZoomTheCanvasWithinTheZoomLimits) {
  addPictures({"pinch.jpg"});
  LumoraWindowController* viewer = openLoaded({"pinch.jpg"});
  ASSERT_TRUE(viewer);
  CanvasView* canvas = viewer->canvas();
  const QPointF at(canvas->rect().center());
  // A touchpad's pinch reports the change of magnification, a touchscreen's the factor; either
  // event is taken by the viewer.
  const auto touchpad = [&](Qt::NativeGestureType type, double factor) {
    // The event carries the change, not the factor: a pinch by 1.5 is sent as 0.5 and one by 0.8
    // as -0.2.
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                              canvas->mapToGlobal(at), factor - 1.0, QPointF(), 1);
    return QApplication::sendEvent(canvas, &event);
  };
  // The change flags say which property of the gesture moved. The factor is set in both cases, so
  // a pinch flagged as a rotation still carries a scale factor that has to be ignored.
  const auto touchscreen = [&](QPinchGesture::ChangeFlags changed, double factor) {
    QPinchGesture pinch;
    pinch.setChangeFlags(changed);
    pinch.setScaleFactor(factor);
    pinch.setCenterPoint(at);
    QGestureEvent event({&pinch});
    return QApplication::sendEvent(canvas, &event);
  };
  struct Case {
    const char* device;
    std::function<bool(double factor)> pinch;
    std::function<bool(double factor)> other;  // a gesture of the same device that is no zoom
  };
  const Case cases[] = {
      {"touchpad", [&](double f) { return touchpad(Qt::ZoomNativeGesture, f); },
       [&](double f) { return touchpad(Qt::RotateNativeGesture, f); }},
      {"touchscreen", [&](double f) { return touchscreen(QPinchGesture::ScaleFactorChanged, f); },
       [&](double f) { return touchscreen(QPinchGesture::RotationAngleChanged, f); }},
  };
  const double fitted = viewer->canvasOriginRect().width();
  const auto zoom = [&] { return canvas->layerFrame().width() / fitted; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    // The devices share one canvas, so the zoom left by the first has to be cleared before the
    // second starts.
    canvas->transform().reset();
    EXPECT_TRUE(c.pinch(1.5));
    EXPECT_NEAR(zoom(), 1.5, 1e-9);
    EXPECT_TRUE(c.pinch(0.8));
    // Factors multiply onto the present zoom: 1.5 x 0.8 = 1.2.
    EXPECT_NEAR(zoom(), 1.2, 1e-9);
    c.other(3.0);
    EXPECT_NEAR(zoom(), 1.2, 1e-9);
    // Steps that would pass ten times the fitted width, or a quarter of it, are refused whole.
    for (int i = 0; i < 4; ++i) {
      c.pinch(2.0);
    }
    // From 1.2 the doublings give 2.4, 4.8 and 9.6. The fourth would give 19.2 and is refused, and
    // the zoom stays at 9.6 instead of being cut to 10.
    EXPECT_NEAR(zoom(), 9.6, 1e-9);
    for (int i = 0; i < 8; ++i) {
      c.pinch(0.5);
    }
    // From 9.6 five halvings are taken: 4.8, 2.4, 1.2, 0.6 and 0.3. The other three would give
    // 0.15, under a quarter, and leave the zoom at 0.3.
    EXPECT_NEAR(zoom(), 0.3, 1e-9);
  }
}

// Drives Qt's animations on a clock the test moves; installed for its lifetime.
class SteppedAnimationDriver : public QAnimationDriver {
 public:
  // Takes the place of Qt's own driver for as long as the object lives, so it must exist before
  // the animation under test starts and go out of scope before another one is installed.
  SteppedAnimationDriver() { install(); }
  ~SteppedAnimationDriver() override { uninstall(); }
  // The time is moved first because advance() makes Qt read elapsed() to place the running
  // animations; the other way round they would be drawn one step behind.
  void step(qint64 milliseconds) {
    now_ += milliseconds;
    advance();
  }
  qint64 elapsed() const override { return now_; }

 private:
  qint64 now_ = 0;
};

TEST_F(LumoraWindowControllerTest, RotationTurnsThePictureInFramesToAQuarterTurn) {
  addPictures({"turn.jpg"}, QSize(400, 250));
  LumoraWindowController* viewer = openLoaded({"turn.jpg"});
  ASSERT_TRUE(viewer);
  CanvasView* canvas = viewer->canvas();
  SteppedAnimationDriver animation;
  viewer->rightRotate();
  waitFor([] { return false; }, 10);  // Qt starts the animation's timer from the event loop
  // The transform takes the quarter turn at once; the drawing follows it in even steps.
  EXPECT_NEAR(canvas->transform().rotation(), -M_PI / 2, 1e-9);
  EXPECT_NEAR(canvas->shownRotation(), 0, 1e-9);
  // Integer division may drop a millisecond or two, so three frames can end just short of the full
  // time. The fourth step below takes up that remainder and also shows that the drawing stops at
  // the quarter turn.
  const int frame = CanvasView::kRotationMilliseconds / 3;
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE(step);
    animation.step(frame);
    // The drawing moves evenly: a third of the turn in each step, -30, -60 and then -90 degrees.
    EXPECT_NEAR(canvas->shownRotation(), -M_PI / 2 * step / 3, 1e-6);
  }
  animation.step(frame);
  EXPECT_NEAR(canvas->shownRotation(), -M_PI / 2, 1e-9);
  // Drawn turned right: the picture's white top-left corner mark is now at the top right, and
  // the layer stands 250 wide and 400 tall.
  const QRectF layer = canvas->layerFrame();
  EXPECT_NEAR(layer.width(), 250, 1e-6);
  EXPECT_NEAR(layer.height(), 400, 1e-6);
  const QImage drawn = canvas->grab().toImage();
  const double top = canvas->height() - layer.bottom();
  const auto grey = [&](double x, double y) {
    return qGray(drawn.pixel(static_cast<int>(x), static_cast<int>(y)));
  };
  // Samples 20 pixels in from three corners. The mark must be at the top right and missing at the
  // top left, where it was before the turn, and at the bottom right, where a wrong turn or a
  // mirrored one could put it.
  EXPECT_GT(grey(layer.right() - 20, top + 20), 240);
  EXPECT_LT(grey(layer.left() + 20, top + 20), 200);
  EXPECT_LT(grey(layer.right() - 20, top + layer.height() - 20), 200);
}

// Which of the two a drag moves depends on whether the picture overhangs the window, so the same
// gesture is made before and after zooming.
TEST_F(LumoraWindowControllerTest, DragMovesTheWindowUntilTheImageOverhangsThenPansIt) {
  addPictures({"drag.jpg"});
  LumoraWindowController* viewer = openLoaded({"drag.jpg"});
  ASSERT_TRUE(viewer);
  QWidget* window = viewer->window();
  ui::test::EventGenerator generator(window);
  const QPointF centre(window->width() / 2.0, window->height() / 2.0);
  // The fitted image lies inside the window: dragging it moves the window.
  const QPoint before = window->pos();
  generator.moveMouseTo(centre);
  generator.dragMouseBy(30, 0, 3);
  EXPECT_EQ(window->pos() - before, QPoint(30, 0));
  EXPECT_EQ(viewer->canvas()->transform().translation(), QPointF());
  // Zoomed past the window's width it overhangs on both sides: the image pans, the window stays.
  for (int i = 0; i < 5; ++i) {
    // Five steps make the 640 wide picture about 1031 wide (1.1^5 is about 1.61).
    viewer->zoom_in(true);
  }
  const QPoint zoomed = window->pos();
  generator.moveMouseTo(centre);
  generator.dragMouseBy(20, 0, 2);
  EXPECT_EQ(window->pos(), zoomed);
  EXPECT_GT(viewer->canvas()->transform().translation().x(), 0);
  // After a right turn the image is taller than the window: a drag down moves it down with the
  // pointer, through the exchanged axes of the turned layer.
  viewer->rightRotate();
  EXPECT_NEAR(viewer->canvas()->transform().rotation(), -M_PI / 2, 1e-9);
  // The pan before the turn has left a translation, so the drag is measured against this value and
  // not against zero.
  const QPointF turned = viewer->canvas()->transform().translation();
  generator.moveMouseTo(centre);
  // y grows upwards here, so -20 is a drag down. It must change y alone; a pan that took the
  // turned layer's axes for the window's would show up in x.
  generator.dragMouseBy(0, -20, 2);
  EXPECT_NEAR(viewer->canvas()->transform().translation().x(), turned.x(), 1e-6);
  EXPECT_NEAR(viewer->canvas()->transform().translation().y(), turned.y() - 20, 1e-6);
}

TEST_F(LumoraWindowControllerTest, DoubleClickTogglesFullScreenAndTheCanvasFollows) {
  addPictures({"full.jpg"});
  LumoraWindowController* viewer = openLoaded({"full.jpg"});
  ASSERT_TRUE(viewer);
  QWidget* window = viewer->window();
  // Kept as the size the window has to return to, and as the base for the expected canvas frame at
  // the end.
  const QSize normal = window->size();
  ui::test::EventGenerator generator(window);
  generator.moveMouseTo({window->width() / 2.0, window->height() / 2.0});
  generator.doubleClickLeftButton();
  // Waits for the size as well as the state: the canvas is centred in the window's new size, so
  // its frame means nothing until the resize has come.
  ASSERT_TRUE(waitFor([&] { return window->isFullScreen() && window->size() != normal; }, 3000));
  // The canvas keeps its size, centred in the whole screen.
  const QRectF canvas = viewer->canvas()->frame();
  EXPECT_EQ(canvas.size(), QSizeF(640, 400));
  EXPECT_NEAR(canvas.center().x(), window->width() / 2.0, 0.5);
  EXPECT_NEAR(canvas.center().y(), window->height() / 2.0, 0.5);
  // The middle of the window has moved with its new size, so the pointer is placed afresh before
  // the second double click.
  generator.moveMouseTo({window->width() / 2.0, window->height() / 2.0});
  generator.doubleClickLeftButton();
  ASSERT_TRUE(waitFor([&] { return !window->isFullScreen() && window->size() == normal; }, 3000));
  // Back at the normal size: the normal frame, then centred without the title-bar allowance.
  EXPECT_EQ(
      viewer->canvas()->frame(),
      QRectF(ViewerGeometry::centredCanvasOrigin({640, 400}, QSizeF(normal)), QSizeF(640, 400)));
}

// The press beside the picture is not the canvas's own, so it takes another way to the toggle. If
// two receivers both answered the double click, the second toggle would undo the first.
TEST_F(LumoraWindowControllerTest, DoubleClickBesideThePictureTogglesFullScreenOnce) {
  addPictures({"beside.jpg"}, QSize(200, 150));
  LumoraWindowController* viewer = openLoaded({"beside.jpg"});
  ASSERT_TRUE(viewer);
  QWidget* window = viewer->window();
  ui::test::EventGenerator generator(window);
  // Above the small picture, clear of the side zones: the canvas there lets the press through.
  const auto beside = [&] {
    const QRectF picture = viewer->canvas()->layerFrame();
    return QPointF(window->width() / 2.0, (picture.bottom() + window->height()) / 2.0);
  };
  ASSERT_FALSE(viewer->canvas()->hitTest(beside()));
  generator.moveMouseTo(beside());
  generator.doubleClickLeftButton();
  EXPECT_TRUE(waitFor([&] { return window->isFullScreen(); }, 3000));
  ASSERT_FALSE(viewer->canvas()->hitTest(beside()));
  generator.moveMouseTo(beside());
  generator.doubleClickLeftButton();
  EXPECT_TRUE(waitFor([&] { return !window->isFullScreen(); }, 3000));
}

TEST_F(LumoraWindowControllerTest, ContextMenuHidesTheHudAndHighlightsItsItems) {
  addPictures({"menu.jpg"});
  LumoraWindowController* viewer = openLoaded({"menu.jpg"});
  ASSERT_TRUE(viewer);
  // Shown without the timed hiding, so its disappearance below is the menu's doing.
  viewer->showMsg("下载中...", kHudLoading, false);
  ASSERT_TRUE(viewer->hud().isShown());
  const QPoint centre = viewer->canvas()->rect().center();
  QContextMenuEvent open(QContextMenuEvent::Mouse, centre, viewer->canvas()->mapToGlobal(centre));
  QApplication::sendEvent(viewer->canvas(), &open);
  QMenu* menu = viewer->canvasMenu();
  ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }, 2000));
  EXPECT_FALSE(viewer->hud().isShown());
  // Both images are brought to one format first, because QImage's comparison calls images of
  // different formats unequal even when their pixels look alike.
  const auto shows = [](QAction* item, const char* name) {
    return item->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32) ==
           getImage(name).convertToFormat(QImage::Format_ARGB32);
  };
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 3);
  menu->setActiveAction(items[1]);
  // Just the highlighted item wears its hover picture; once the menu is hidden it gets the normal
  // one back.
  EXPECT_TRUE(shows(items[0], "copy.png"));
  EXPECT_TRUE(shows(items[1], "emotion_hover.png"));
  EXPECT_TRUE(shows(items[2], "save.png"));
  menu->hide();
  EXPECT_TRUE(shows(items[1], "emotion.png"));
}

// The 5000 by 2000 picture is capped to 4000 by 1600, a factor of 0.8. At first it is decoded
// small, for the fitted size; 24 steps in, about 9.85 times that width, call for more pixels than
// the capped picture has, so the decoding stops at the cap.
TEST_F(LumoraWindowControllerTest, ZoomingInDecodesALargePictureAgainUpToItsOwnSize) {
  server_.add("big.jpg", test_support::makeJpeg(QSize(5000, 2000), QColor(70, 70, 70), 40));
  LumoraWindowController* viewer = openLoaded({"big.jpg"});
  ASSERT_TRUE(viewer);
  const int fitted = viewer->canvas()->currentImage().width();
  EXPECT_LT(fitted, 1000);  // decoded for the fitted size
  for (int i = 0; i < 24; ++i) {
    viewer->zoom_in(true);
  }
  // Ten times the fitted width is past the picture's own (capped) width: decoded at that.
  EXPECT_EQ(viewer->canvas()->currentImage().size(), QSize(4000, 1600));
  EXPECT_EQ(viewer->canvas()->imageSize(), QSizeF(4000, 1600));
}

TEST_F(LumoraWindowControllerTest, KeysZoomNavigateAndClose) {
  addPictures({"k0.jpg", "k1.jpg"});
  LumoraWindowController* viewer = openLoaded({"k0.jpg", "k1.jpg"});
  ASSERT_TRUE(viewer);
  // The keys go to the canvas, so it needs the focus first.
  viewer->canvas()->setFocus();
  ui::test::EventGenerator generator(viewer->window());
  const double start = viewer->canvas()->transform().scaleX();
  generator.pressAndReleaseKey(Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_NEAR(viewer->canvas()->transform().scaleX(), start * 1.1, 1e-9);
  generator.pressAndReleaseKey(Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier);
  // With Shift added the same key does nothing, so the scale is still one step in.
  EXPECT_NEAR(viewer->canvas()->transform().scaleX(), start * 1.1, 1e-9);
  generator.pressAndReleaseKey(Qt::Key_Down);
  // Down zooms out one step; after one step in this gives 1.1 x 0.9 = 0.99 of the start, not the
  // start itself.
  EXPECT_NEAR(viewer->canvas()->transform().scaleX(), start * 1.1 * 0.9, 1e-9);
  generator.pressAndReleaseKey(Qt::Key_Right);
  EXPECT_EQ(viewer->selectionIndex(), 1u);
  generator.pressAndReleaseKey(Qt::Key_Left);
  EXPECT_EQ(viewer->selectionIndex(), 0u);
  // A click on a thumbnail selects it and leaves the keys with the canvas.
  ui::test::EventGenerator on_strip(viewer->window());
  // The strip has to be slid up before the click, so that the thumbnail is within reach of the
  // pointer.
  viewer->slideBottomView();
  QWidget* item = viewer->strip()->item(1);
  const QPointF qt = item->mapTo(viewer->window(), QPointF(item->rect().center()));
  on_strip.moveMouseTo({qt.x(), viewer->window()->height() - qt.y()});
  on_strip.clickLeftButton();
  EXPECT_EQ(viewer->selectionIndex(), 1u);
  // Sent without giving the canvas the focus again: if the click on the thumbnail had taken it,
  // Left would not bring the selection back to 0.
  generator.pressAndReleaseKey(Qt::Key_Left);
  EXPECT_EQ(viewer->selectionIndex(), 0u);
  generator.pressAndReleaseKey(Qt::Key_Escape);
  EXPECT_TRUE(viewer->window()->isHidden());
}

TEST_F(LumoraWindowControllerTest, ThumbnailsShowThePicturesOrThePlaceholder) {
  addPictures({"thumb.jpg"}, QSize(300, 150));
  server_.addErrorPage("gone.jpg", 404);
  LumoraWindowController* viewer = openLoaded({"thumb.jpg", "gone.jpg"});
  ASSERT_TRUE(viewer);
  ThumbnailStrip* strip = viewer->strip();
  const auto shown = [&](size_t i) { return strip->item(i)->grab().toImage(); };
  // The picture's white corner mark shows in its thumbnail; the failed one shows the placeholder.
  ASSERT_TRUE(waitFor([&] { return !viewer->model().images()[0].thumbnail.isNull(); }));
  // Scaled by 0.48 with its proportions kept: 300 x 150 becomes 144 x 72.
  EXPECT_EQ(viewer->model().images()[0].thumbnail.size(), QSize(144, 72));
  // The failed record keeps a null thumbnail: the placeholder is drawn by the strip and not stored
  // in the model.
  EXPECT_TRUE(viewer->model().images()[1].thumbnail.isNull());
  // Dimmed as not current, the light placeholder is still far from the strip's dark fill.
  const QImage failed = shown(1);
  EXPECT_GT(qGray(failed.pixel(failed.width() / 2, failed.height() / 4)), 60);
  EXPECT_NE(shown(0), failed);
  viewer->strip()->setSelectionIndex(1);
  // Selecting the failed record puts the placeholder on the canvas too, at its own 160 by 120.
  EXPECT_EQ(viewer->canvas()->currentImage().size(), QSize(160, 120));
}

TEST_F(LumoraWindowControllerTest, LoadingWithoutItsAnimationShowsABlankImage) {
  addPictures({"blank.jpg"});
  LumoraWindowController* viewer = openLoaded({"blank.jpg"});
  ASSERT_TRUE(viewer);
  auto& controller = LumoraController::getInstance();
  // The controller is a singleton, so its path is remembered here and put back before the first
  // assertion: an ASSERT that fails leaves the test at once, and later tests would then look for
  // their pictures in a deleted directory.
  const std::string bundle = controller.resource_bundle_path();
  QTemporaryDir empty_bundle;
  controller.setResourceBundlePath(empty_bundle.path().toStdString());
  viewer->showLoadingOnCanvas();
  controller.setResourceBundlePath(bundle);
  const QImage shown = viewer->canvas()->currentImage();
  ASSERT_EQ(shown.size(), QSize(10, 10));
  int painted = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Counts pixels that are not fully zero, alpha included, so even a faint leftover would be
      // seen.
      painted += shown.pixel(x, y) != 0;
    }
  }
  EXPECT_EQ(painted, 0);  // transparent, not whatever the memory held
}

TEST_F(LumoraWindowControllerTest, StripMarksExactlyTheCurrentImage) {
  const std::vector<std::string> names = {"t0.jpg", "t1.jpg", "t2.jpg", "t3.jpg", "t4.jpg"};
  addPictures(names);
  LumoraWindowController* viewer = openLoaded(names);
  ASSERT_TRUE(viewer);
  ThumbnailStrip* strip = viewer->strip();
  // Goes from the opening picture to the middle, back to the first and on to the last, so a mark
  // left on the previous item would make the count 2.
  for (size_t selected : {3u, 0u, 4u}) {
    strip->setSelectionIndex(selected);
    int framed = 0;
    for (size_t i = 0; i < strip->count(); ++i) {
      framed += strip->item(i)->isSelected() ? 1 : 0;
    }
    EXPECT_EQ(framed, 1);
    EXPECT_TRUE(strip->item(selected)->isSelected());
    EXPECT_EQ(viewer->model().precedence_index(), selected);
  }
  // Over the control bar the panel shows and the side buttons stay away; its list button slides
  // the strip up.
  QWidget* bar = viewer->window()->findChild<QWidget*>("btnContainerView");
  ui::test::EventGenerator generator(viewer->window());
  // The centre of a widget as the generator wants it: mapped into the window, then with y flipped
  // to count from the bottom.
  const auto windowPoint = [&](QWidget* widget) {
    const QPointF qt = widget->mapTo(viewer->window(), QPointF(widget->rect().center()));
    return QPointF(qt.x(), viewer->window()->height() - qt.y());
  };
  generator.moveMouseTo(windowPoint(bar));
  EXPECT_TRUE(viewer->pointerInBottomView());
  generator.moveMouseTo(windowPoint(viewer->button("listBtn")));
  generator.clickLeftButton();
  EXPECT_TRUE(viewer->bottomViewSlidedUp());
  EXPECT_TRUE(viewer->button("prevBtn")->isHidden());
  EXPECT_TRUE(viewer->button("nextBtn")->isHidden());
  saveShot(viewer, "strip");
}

TEST_F(LumoraWindowControllerTest, SecondRequestReplacesTheWindow) {
  addPictures({"first.jpg", "second0.jpg", "second1.jpg"});
  LumoraWindowController* first = openLoaded({"first.jpg"});
  ASSERT_TRUE(first);
  // A QPointer turns null when its widget is destroyed, which is how the release is seen. The
  // plain pointer `first` must not be used after the second request, since its controller may be
  // gone by then.
  const QPointer<QWidget> first_window = first->window();
  LumoraWindowController* second = openLoaded({"second0.jpg", "second1.jpg"});
  ASSERT_TRUE(second);
  // The replaced viewer is released once the new one's picture is there, not kept.
  EXPECT_TRUE(waitFor([&] { return first_window.isNull(); }, 3000));
  int shown = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    shown += widget->objectName() == "LumoraWindow" && widget->isVisible() ? 1 : 0;
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(second->model().images().size(), 2u);
  // The new window's buttons show the bundle images the first one read: the same pixels, not
  // the files decoded again.
  ASSERT_FALSE(second->button("zoominBtn")->shownImage().isNull());
  // Compares the addresses of the pixel data, not their values. QImage copies share one buffer and
  // constBits() does not detach, so equal addresses mean that the file was not decoded a second
  // time.
  EXPECT_EQ(second->button("zoominBtn")->shownImage().constBits(),
            getImage("zoomin.png").constBits());
}

TEST_F(LumoraWindowControllerTest, ViewerReplacedByAListWithoutPicturesIsReleasedToo) {
  addPictures({"kept.jpg"});
  LumoraWindowController* first = openLoaded({"kept.jpg"});
  ASSERT_TRUE(first);
  const QPointer<QWidget> first_window = first->window();
  // No first picture will ever be announced for a list without "pics": nothing to wait for.
  LumoraWindowController* empty = open(nlohmann::json{{"c_index", 0}});
  ASSERT_TRUE(empty);
  // Visible right after opening, without the clock being moved: an empty list must not go through
  // the wait for a first picture.
  EXPECT_TRUE(empty->window()->isVisible());
  EXPECT_TRUE(waitFor([&] { return first_window.isNull(); }, 3000));
}

TEST_F(LumoraWindowControllerTest, ClosedViewerLeavesTheNextWindowBuiltForTheNextRequest) {
  addPictures({"before.jpg", "after.jpg"});
  ASSERT_TRUE(openLoaded({"before.jpg"}));
  LumoraController::getInstance().close();
  // Built in an idle moment: a window of the description that was never shown.
  QWidget* ready = nullptr;
  waitFor(
      [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          // A widget gets its window handle when its native window is created, at the latest when
          // it is shown. A viewer window without one is therefore the unused one, not the window
          // just closed.
          if (widget->objectName() == "LumoraWindow" && !widget->windowHandle()) {
            ready = widget;
          }
        }
        return ready != nullptr;
      },
      3000);
  ASSERT_TRUE(ready);
  LumoraWindowController* next = openLoaded({"after.jpg"});
  ASSERT_TRUE(next);
  // The same widget, not just an equal one: the next request takes over the window that was built
  // ahead.
  EXPECT_EQ(next->window(), ready);
  EXPECT_TRUE(next->window()->isVisible());
}

}  // namespace
}  // namespace lumora
