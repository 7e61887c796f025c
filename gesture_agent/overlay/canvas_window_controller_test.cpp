/*
 * Drives the overlay through its controller with made-up right-button events, then checks the
 * canvas's points, the rendered image and the window's mask and visibility. Events are given in
 * bottom-left screen coordinates, while images and masks count rows from the top, so the helpers
 * convert between the two. Rendered content can be read at once, but showing, shaping and hiding
 * the window happen on a timer, so those tests run the event loop or advance a virtual clock
 * first.
 */
#include "gesture_agent/overlay/canvas_window_controller.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include "gesture_agent/overlay/canvas_settings.h"
#include "gesture_agent/overlay/canvas_window.h"
#include "gesture_agent/overlay/note_text_painter.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/test_support/virtual_time.h"

namespace gesture {
namespace {

using Type = GestureEvent::Type;

const std::string kLongNote = "恢复上次关闭的标签";

// The controller is built with a reference to these settings, so a test can flip a switch
// afterwards and expect the next drawing to follow it.
struct Switches : CanvasSettings {
  bool path = true;
  bool note = true;

  // CanvasSettings:
  bool pathEnabled() const override { return path; }
  bool noteEnabled() const override { return note; }
};

bool isBlue(QRgb pixel) {
  return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60 && qAlpha(pixel) > 200;
}

// The bounds enclose the whole gradient, whose red runs from about 45 to 71 and green from about
// 151 to 178. Full opacity is required, so a half-covered edge pixel does not count.
bool isNoteColour(QRgb pixel) {
  return qRed(pixel) > 30 && qRed(pixel) < 90 && qGreen(pixel) > 140 && qGreen(pixel) < 190 &&
         qBlue(pixel) > 240 && qAlpha(pixel) == 255;
}

class CanvasTest : public testing::Test {
 protected:
  // Notes come from the fixture's own rules instead of the shared list. The lambda returns a
  // reference, so rules loaded after the controller is built are seen as well.
  CanvasTest()
      : rules_(services_, scripts_),
        controller_(switches_, [this]() -> const RuleList& { return rules_; }) {
    rules_.initData("VaziVuveroz");
  }

  CanvasView& canvas() { return controller_.canvas(); }
  double height() { return canvas().height(); }

  // A pixel of the drawn content at a bottom-left view point.
  QRgb pixelAt(const QImage& image, double x, double y) {
    // Row 0 is the top of the image, hence the flip: in a view 1080 high, y = 100 is row 979.
    return image.pixel(static_cast<int>(x), static_cast<int>(height() - y - 1));
  }

  void movePointer(const QPointF& screen_point) {
    QCursor::setPos(ui::toQtGlobal(screen_point).toPoint());
  }

  // A right drag in screen coordinates from `from` through each point of `to`.
  void drag(const QPointF& from, const std::vector<QPointF>& to) {
    // The real cursor is moved too, so that the pointer's position agrees with the press event.
    movePointer(from);
    controller_.handleMouseEvent({Type::kRightMouseDown, from});
    for (const QPointF& point : to) {
      controller_.handleMouseEvent({Type::kRightMouseDragged, point});
    }
  }

  RecordingActionServices services_;
  AppleScriptsList scripts_;
  RuleList rules_;
  Switches switches_;
  // Declared last so that it is destroyed first: it refers to the switches and, through the
  // lambda, to the rules.
  CanvasWindowController controller_;
};

TEST_F(CanvasTest, CoversTheMainScreenAndStaysOutOfTheWay) {
  CanvasWindow& window = controller_.window();
  EXPECT_EQ(window.frame(), ui::mainScreenFrame());
  EXPECT_EQ(canvas().size(), window.size());
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
  EXPECT_TRUE(flags.testFlag(Qt::X11BypassWindowManagerHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
  EXPECT_FALSE(window.isVisible());
}

TEST_F(CanvasTest, TrailStartsAtThePointerAndFollowsDragsInViewCoordinates) {
  const QRectF main = ui::mainScreenFrame();
  // Off the screen's corner, so that screen and view coordinates differ. With the main screen at
  // (0, 0) the window's origin is (100, 50), and a press at (150, 80) becomes the view point (50,
  // 30).
  controller_.window().setFrame(QRectF(main.x() + 100, main.y() + 50, 400, 300));
  drag({150, 80}, {});
  ASSERT_EQ(canvas().points().size(), 1u);
  EXPECT_EQ(canvas().points()[0], QPointF(50, 30));

  controller_.handleMouseEvent({Type::kRightMouseDragged, {180, 120}});
  controller_.handleMouseEvent({Type::kRightMouseDragged, {200, 140}});
  EXPECT_EQ(canvas().points(), (std::vector<QPointF>{{50, 30}, {80, 70}, {100, 90}}));
  EXPECT_EQ(canvas().lastLocation(), QPointF(100, 90));

  // A new press forgets the old trail.
  drag({300, 300}, {});
  EXPECT_EQ(canvas().points(), std::vector<QPointF>{QPointF(200, 250)});

  controller_.handleMouseEvent({Type::kRightMouseUp, {300, 300}});
  EXPECT_TRUE(canvas().points().empty());
}

TEST_F(CanvasTest, NothingIsDrawnBelowTwoPoints) {
  drag({100, 100}, {});
  // A direction is set as well, so the empty image shows that the note, too, waits for a second
  // point.
  controller_.writeDirection("L");
  const QImage image = canvas().renderContent();
  QImage empty(image.size(), image.format());
  empty.fill(Qt::transparent);
  EXPECT_EQ(image, empty);
}

struct SwitchCase {
  bool path;
  bool note;
};

// Runs the same drawing under the four combinations of the two switches, so that neither can
// affect what the other controls.
class CanvasSwitchTest : public CanvasTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(CanvasSwitchTest, DrawsTrailAndNoteAsSwitched) {
  switches_.path = GetParam().path;
  switches_.note = GetParam().note;
  drag({100, 100}, {{150, 100}, {200, 100}});
  controller_.writeDirection("R");
  const QImage image = canvas().renderContent();

  EXPECT_EQ(isBlue(pixelAt(image, 150, 100)), GetParam().path);
  // The box of "前进" starts at the last point and is 70 by 40.
  EXPECT_EQ(isNoteColour(pixelAt(image, 203, 120)), GetParam().note);
  EXPECT_EQ(isNoteColour(pixelAt(image, 266, 120)), GetParam().note);
  // The box covers x from 200 to 270, so 272 lies just past its right edge, while 203 and 266 lie
  // just inside the two ends.
  EXPECT_EQ(qAlpha(pixelAt(image, 272, 120)), 0);
  EXPECT_EQ(qAlpha(pixelAt(image, 150, 150)), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches,
                         CanvasSwitchTest,
                         testing::Values(SwitchCase{true, true},
                                         SwitchCase{true, false},
                                         SwitchCase{false, true},
                                         SwitchCase{false, false}));

TEST_F(CanvasTest, NoteBoxGradientRunsLeftToRight) {
  drag({100, 100}, {{200, 100}});
  controller_.writeDirection("R");
  const QImage image = canvas().renderContent();
  // Both samples lie a few pixels inside the box's ends, clear of the edges and the text, so the
  // colours are compared with a tolerance.
  const QRgb left = pixelAt(image, 202, 120);
  const QRgb right = pixelAt(image, 267, 120);
  EXPECT_NEAR(qRed(left), 45, 4);
  EXPECT_NEAR(qGreen(left), 151, 4);
  EXPECT_NEAR(qRed(right), 71, 4);
  EXPECT_NEAR(qGreen(right), 178, 4);
}

// Width of the box drawn at the last point, found on its middle row.
int drawnBoxWidth(const QImage& image, int row, int from_x) {
  // Counts pixels from from_x to the first fully transparent one or the image's edge. The result
  // is 0 when nothing is drawn at from_x, which is how a missing box is recognised.
  int x = from_x;
  while (x < image.width() && qAlpha(image.pixel(x, row)) > 0) {
    ++x;
  }
  return x - from_x;
}

TEST_F(CanvasTest, NoteTextFollowsTheFirstMatchingRule) {
  // Without the trail, the pixels counted on the row can only belong to the note box.
  switches_.path = false;
  // A rule that matches but brings no note text: the case below expects no box for it.
  rules_.addShortCutRule("UU", 1, 0, std::nullopt);
  struct Case {
    const char* direction;
    const char* note;  // null: no box
  };
  for (const Case& c : {Case{"LD", "无动作"}, Case{"DL", "恢复上次关闭的标签"}, Case{"UU", nullptr},
                        Case{"", nullptr}}) {
    drag({100, 100}, {{110, 100}});
    controller_.writeDirection(c.direction);
    const QImage image = canvas().renderContent();
    // The box stands on the last point, y = 100, and is 40 high, so y = 120 is its middle.
    const int row = static_cast<int>(height() - 120);
    const int width = drawnBoxWidth(image, row, 110);
    if (c.note) {
      EXPECT_NEAR(width, canvas().getNoteSize(c.note).width(), 1.0) << c.direction;
    } else {
      EXPECT_EQ(width, 0) << c.direction;
    }
  }
}

// White glyph pixels inside a rectangle of the image (top-left image coordinates).
int whitePixels(const QImage& image, const QRect& area) {
  int count = 0;
  // QRect's bottom() and right() are the last row and column inside it, so the inclusive bounds
  // cover exactly the rectangle.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      // The gradient's red stays far below 220, so the box's background is not counted as text.
      count += qRed(pixel) > 220 && qGreen(pixel) > 220 && qBlue(pixel) > 220 ? 1 : 0;
    }
  }
  return count;
}

// Note texts that are handed over when the test says so, as a helper process sends them.
class HeldNoteTexts : public NoteTextSource {
 public:
  // NoteTextSource:
  const NoteTextPicture* find(const std::string& text, double ratio) override {
    return handed_ ? painter_.find(text, ratio) : nullptr;
  }
  // Asking for texts ahead of time has no effect here; only hand() makes them available.
  void prepare(const std::vector<std::string>&, double) override {}

  void hand() {
    // Set before the notice goes out, so that a listener that looks the text up at once finds it.
    handed_ = true;
    tellReady();
  }

 private:
  bool handed_ = false;
  NoteTextPainter painter_;
};

TEST_F(CanvasTest, NoteWaitsForItsTextAndIsDrawnWithItOnceItComes) {
  switches_.path = false;
  auto held = std::make_unique<HeldNoteTexts>();
  // Taken before the move: the canvas owns the source from then on, and the test still needs to
  // reach it.
  HeldNoteTexts& texts = *held;
  canvas().setNoteTextSource(std::move(held));
  int changes = 0;
  canvas().setContentObserver([&] { ++changes; });
  drag({100, 100}, {{110, 100}});
  controller_.writeDirection("DL");
  const int row = static_cast<int>(height() - 120);
  EXPECT_EQ(drawnBoxWidth(canvas().renderContent(), row, 110), 0);
  EXPECT_TRUE(canvas().drawnRegion().isEmpty());

  // Starts the count afresh, so that only what hand() sets off is measured and not the drag or the
  // direction before it.
  changes = 0;
  texts.hand();
  EXPECT_EQ(changes, 1) << "the window hears that there is a note to show now";
  const QImage image = canvas().renderContent();
  const double width = canvas().getNoteSize(kLongNote).width();
  // Wider than the 70-pixel minimum, so the width compared next really depends on the text.
  EXPECT_GT(width, 70);
  EXPECT_NEAR(drawnBoxWidth(image, row, 110), width, 1.0);
  EXPECT_FALSE(canvas().drawnRegion().isEmpty());
  // The box's upper edge is at y = 140, 40 above the last point.
  const int top = static_cast<int>(height() - 140);
  EXPECT_GT(whitePixels(image, QRect(110, top, static_cast<int>(width), 40)), 20);
}

TEST_F(CanvasTest, NoteSizeHasAMinimumAndGrowsWithTheText) {
  EXPECT_EQ(canvas().getNoteSize("前进"), QSizeF(70, 40));
  EXPECT_EQ(canvas().getNoteSize(""), QSizeF(70, 40));
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // Has to match the font the note is measured with, or the exact width comparison below fails.
  font.setPixelSize(21);
  const QString long_note = QString::fromUtf8("恢复上次关闭的标签");
  const QSizeF size = canvas().getNoteSize("恢复上次关闭的标签");
  EXPECT_GT(size.width(), 70);
  // The box is the text's advance plus 10 in all.
  EXPECT_DOUBLE_EQ(size.width(), QFontMetricsF(font).horizontalAdvance(long_note) + 10);
  EXPECT_EQ(size.height(), 40);
}

TEST_F(CanvasTest, NoteFrameIsPushedInsideAtTheRightAndTop) {
  const double w = canvas().width();
  const double h = canvas().height();
  const std::string note = "恢复上次关闭的标签";
  const QSizeF s = canvas().getNoteSize(note);
  struct Case {
    QPointF point;
    QPointF origin;
  };
  // A point whose box would cross an edge has the box shifted just enough: at y = h the box would
  // end at h + 40, so its origin drops to h - 40. The last case shows that negative points are
  // brought to 0 as well.
  for (const Case& c : {Case{{100, 100}, {100, 100}}, Case{{w - 5, h - 5}, {w - s.width(), h - 40}},
                        Case{{w - 5, 100}, {w - s.width(), 100}}, Case{{100, h}, {100, h - 40}},
                        Case{{-10, -10}, {0, 0}}}) {
    EXPECT_EQ(canvas().getNoteFrame(note, c.point), QRectF(c.origin, s)) << c.point.x();
  }
}

TEST_F(CanvasTest, DirectionIsShownUntilReset) {
  controller_.writeDirection("RD");
  EXPECT_EQ(canvas().directionToDraw(), "RD");
  drag({100, 100}, {{130, 100}});
  // Goes to the canvas's clear(), so the trail disappears along with the direction although no
  // release was sent.
  controller_.resetDirection();
  EXPECT_EQ(canvas().directionToDraw(), "");
  EXPECT_TRUE(canvas().points().empty());
}

TEST_F(CanvasTest, WindowIsShapedToTheDrawingAndHiddenWhenEmpty) {
  CanvasWindow& window = controller_.window();
  int releases = 0;
  window.setReleaseObserver([&] { ++releases; });
  drag({100, 100}, {{150, 100}, {200, 100}});
  controller_.writeDirection("R");
  // The window is shown from a timer, not within the drag call, so the event loop has to run
  // first.
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return window.isVisible(); }, 5000));
  const QRegion mask = window.mask();
  const auto at = [&](double x, double y) {
    return QPoint(static_cast<int>(x), static_cast<int>(height() - y - 1));
  };
  EXPECT_TRUE(mask.contains(at(150, 100)));
  // Inside the note box, which spans x 200 to 270 and y 100 to 140; the trail alone would not
  // reach this point.
  EXPECT_TRUE(mask.contains(at(230, 120)));
  EXPECT_FALSE(mask.contains(at(150, 150)));
  EXPECT_FALSE(mask.contains(at(20, 20)));
  EXPECT_EQ(releases, 0) << "released while a trail is shown";

  controller_.handleMouseEvent({Type::kRightMouseUp, {200, 100}});
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !window.isVisible(); }, 5000));
  // Hidden, it keeps no native window (and so no backing store) until the next trail, and says
  // so once.
  EXPECT_FALSE(window.testAttribute(Qt::WA_WState_Created));
  EXPECT_EQ(releases, 1);
  // Changes the content while the window is already hidden and its native window gone, so there is
  // nothing left to release and the observer must stay silent.
  controller_.resetDirection();
  // The condition is never true, so the loop runs for the full 100 ms, several frame intervals,
  // and a late frame would show up in the count.
  platform::runMainLoopUntil([] { return false; }, 100);
  EXPECT_EQ(releases, 1) << "nothing more was given back";

  // The next trail brings the window and the trail's image back, drawn in full.
  drag({100, 100}, {{150, 100}});
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return window.isVisible(); }, 5000));
  EXPECT_TRUE(window.mask().contains(at(130, 100)));
  EXPECT_TRUE(isBlue(pixelAt(canvas().renderContent(), 130, 100)));
  controller_.handleMouseEvent({Type::kRightMouseUp, {150, 100}});
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !window.isVisible(); }, 5000));
  EXPECT_EQ(releases, 2);
}

// The clock the overlay's frames run on, made before the overlay.
struct WithVirtualTime {
  ui::test::VirtualTime time_;
};

// Base classes are constructed in the order listed, so the virtual clock exists before the window
// creates its frame timer and is destroyed after it. Swapping the two would break this.
class CanvasFrameTest : public WithVirtualTime, public CanvasTest {
 protected:
  // Whether the window's shape holds the trail just left of `x` (screen y 100).
  bool shapeReaches(double x) {
    // Five pixels short of x keeps the probe on the trail itself, away from its end. Row height -
    // 101 is y = 100 counted from the top.
    return controller_.window().mask().contains(
        QPoint(static_cast<int>(x) - 5, static_cast<int>(height()) - 101));
  }
  void dragTo(double x) { controller_.handleMouseEvent({Type::kRightMouseDragged, {x, 100}}); }
};

// A pointer moves up to 1000 times a second; the overlay is reshaped and painted at most once per
// 16 ms frame, and the first change after a pause is drawn without waiting for one.
TEST_F(CanvasFrameTest, FramesAreDrawnAtOnceThenAtMostOncePerFrameInterval) {
  drag({100, 100}, {{150, 100}});
  // Advancing by nothing still fires the zero-delay timer that the first change started.
  time_.advance(0);
  EXPECT_TRUE(shapeReaches(150));

  dragTo(200);
  dragTo(250);
  // 10 ms is inside the 16 ms interval, so both moves are only noted as pending. The next 7 ms
  // make 17 in total, and a single frame draws them together.
  time_.advance(0.010);
  EXPECT_FALSE(shapeReaches(250)) << "drawn again within the frame interval";
  time_.advance(0.007);
  EXPECT_TRUE(shapeReaches(250));

  // The frame just drawn opened another interval; this lets it run out with nothing pending, so
  // the next change is again drawn without delay.
  time_.advance(0.100);  // a pause: no frame is waiting any more
  dragTo(300);
  time_.advance(0);
  EXPECT_TRUE(shapeReaches(300));
}

TEST_F(CanvasTest, ScreenChangeCoversTheMainScreenAgain) {
  CanvasWindow& window = controller_.window();
  // The window is still hidden here, and the canvas must take the new size at once, without a
  // resize event.
  window.setFrame(QRectF(10, 10, 200, 100));
  ASSERT_EQ(canvas().size(), QSize(200, 100));
  controller_.handleScreenParametersChange();
  EXPECT_EQ(window.frame(), ui::mainScreenFrame());
  EXPECT_EQ(QSizeF(canvas().size()), ui::mainScreenFrame().size());

  window.setFrame(QRectF(10, 10, 200, 100));
  // With the pointer at the centre of the main screen, reinitWindow has to choose that screen.
  movePointer(ui::mainScreenFrame().center());
  controller_.reinitWindow();
  EXPECT_EQ(window.frame(), controller_.getCurrentScreen());
  EXPECT_EQ(controller_.getCurrentScreen(), ui::mainScreenFrame());
}

}  // namespace
}  // namespace gesture
