/*
 * Drives the tip window through its controller with JSON requests and checks the result: sizes and
 * frames, the kind and message that are kept, and the moment of closing. The fixture's show()
 * reuses one controller within a test, so a second request meets the state the first one left.
 * Window sizes are mostly compared with the label's own measurement of its text, and closing times
 * with a virtual clock that the tests advance. The last test works without the fixture, on the
 * process-wide controller, because it closes through the global Controller.
 */
#include "trellis/dialogs/tip/tip_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/application.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/virtual_time.h"
#include "platform/ui/window_geometry.h"
#include "trellis/core/controller.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/dialogs/tip/tip_message_label.h"
#include "trellis/dialogs/tip/tip_wnd_controller.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

using test::BrowserDialogDriver;

// Each test makes its own tip controller on a clock of its own (the controller goes first).
class TipViewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { BrowserDialogDriver::useBundle(); }

  // The controller is made on the first call and reused by later ones, so requests within a test
  // act on the same view. window(), view() and the helpers built on them need one show() before
  // them.
  void show(const std::string& extra_param) {
    if (!controller_) {
      controller_ = BaseWndController::create<TipWndController>();
    }
    // The tip has to ignore this point and centre itself; a far-off position makes it obvious if
    // the request's coordinates ever reach the window.
    WndParam far_away{};
    far_away.x = 5000;
    far_away.y = 5000;
    controller_->show(&far_away, extra_param, nullptr, nullptr);
  }
  QWidget* window() const { return controller_->dialogWindow(); }
  TipView* view() const { return controller_->view(); }
  QSizeF windowSize() const { return ui::windowFrame(window()).size(); }
  // Measures the label's current text in its current font, so the value belongs to the latest
  // show() and has to be read again after another one.
  QSizeF measured() const { return view()->tipLabel()->measure(TipLayout::kWrapWidth); }

  ui::test::VirtualTime time_;
  std::unique_ptr<TipWndController> controller_;
};

TEST_F(TipViewTest, KindsWithAnIconSizeTheWindowToTheMessage) {
  show(R"({"type":1,"msg":"已保存到云盘"})");
  ASSERT_TRUE(window()->isVisible());
  const QSizeF text = measured();
  EXPECT_GT(text.width(), 0);
  EXPECT_EQ(windowSize(), TipLayout::forKind(1, text).window);
  EXPECT_EQ(windowSize(), QSizeF(text.width() + 96, std::max(text.height(), 50.0) + 96));
  EXPECT_EQ(view()->tipLabel()->frame(), TipLayout::forKind(1, text).label);
  EXPECT_EQ(view()->tipLabel()->font().pixelSize(), 16);
  EXPECT_EQ(view()->tipLabel()->text().toStdString(), "已保存到云盘");
  EXPECT_TRUE(view()->imageView()->isVisibleTo(window()));
  EXPECT_EQ(view()->imageView()->imageName(), "common_success_img.png");
  EXPECT_EQ(view()->imageView()->frame(), TipLayout::forKind(1, text).icon);

  // Centred on the screen whatever the request's position.
  const QRectF frame = ui::windowFrame(window());
  EXPECT_EQ(frame.topLeft(), ui::centredWindowOrigin(window()));

  // These requests carry no message, so only the kind changes; both kinds must replace the success
  // icon left by the request above.
  for (int64_t kind : {2, 3}) {
    show(R"({"type":)" + std::to_string(kind) + "}");
    EXPECT_EQ(view()->imageView()->imageName(), "common_alert_img.png") << kind;
  }
}

TEST_F(TipViewTest, KindZeroIsAStripWithoutIcon) {
  show(R"({"type":0,"msg":"链接已复制"})");
  EXPECT_EQ(windowSize(), QSizeF(280, 36));
  EXPECT_FALSE(view()->imageView()->isVisibleTo(window()));
  EXPECT_EQ(view()->tipLabel()->font().pixelSize(), 14);
  // The strip does not grow with its text. Plain centring of a text 400 wide would put the label
  // at (280 - 400) / 2 = -60, hence the check below that it starts at 0.
  show(R"({"type":0,"msg":"一条很长很长的提示，比窗口还要宽得多得多得多得多得多得多得多得多"})");
  EXPECT_EQ(windowSize(), QSizeF(280, 36));
  EXPECT_EQ(view()->tipLabel()->frame().x(), 0);
}

TEST_F(TipViewTest, LongMessagesWrapAndTheWindowGrows) {
  show(R"({"type":1,"msg":"短"})");
  // Height of a single line, the yardstick for the wrapped texts below.
  const double one_line = measured().height();
  show(
      R"({"type":1,"msg":"这是一条很长的提示信息，它的宽度超过了三百个点，所以会折成几行显示，窗口也随之变高"})");
  EXPECT_LE(measured().width(), 300);
  EXPECT_GE(measured().height(), 2 * one_line);
  // The minimum of 50 is left out, which holds only while the folded text is taller than that.
  EXPECT_EQ(windowSize().height(), measured().height() + 96);
  // The message's own line breaks start new lines.
  show(R"({"type":1,"msg":"第一行"})");
  const double first_line = measured().width();
  // Neither request names a kind, so kind 1 and its font stay and the widths can be compared. The
  // second line is shorter than the first, so an equal width also shows that "\r" adds nothing to
  // the line.
  for (const char* two_lines : {R"({"msg":"第一行\n第二"})", R"({"msg":"第一行\r\n第二"})"}) {
    show(two_lines);
    EXPECT_EQ(measured().width(), first_line) << two_lines;
    EXPECT_GE(measured().height(), 2 * one_line) << two_lines;
  }
  // A word wider than a line is broken inside.
  show(
      R"({"type":2,"msg":"https://example.com/a/very/long/address/without/any/space/in/it/at/all/0123456789"})");
  EXPECT_LE(measured().width(), 300);
  EXPECT_GE(measured().height(), 2 * one_line);
}

TEST_F(TipViewTest, RequestsKeepWhatTheyLeaveOut) {
  show(R"({"type":1,"msg":"第一条"})");
  show(R"({"msg":"第二条"})");
  EXPECT_EQ(view()->type(), 1);
  EXPECT_EQ(view()->imageView()->imageName(), "common_success_img.png");
  EXPECT_TRUE(view()->imageView()->isVisibleTo(window()));
  // Covers empty text, text that is not JSON, JSON that is not an object, and an object whose
  // values have the wrong type: the string "2" is not taken as a kind, nor the number 3 as a
  // message. The window is still shown each time.
  for (const char* unreadable : {"", "not json", "[1,2]", R"({"type":"2","msg":3})"}) {
    show(unreadable);
    EXPECT_EQ(view()->type(), 1) << unreadable;
    EXPECT_EQ(view()->tipLabel()->text().toStdString(), "第二条") << unreadable;
    EXPECT_TRUE(window()->isVisible()) << unreadable;
  }
  // A kind without an icon of its own shows the one left before.
  show(R"({"type":7})");
  EXPECT_TRUE(view()->imageView()->isVisibleTo(window()));
  EXPECT_EQ(view()->imageView()->imageName(), "common_success_img.png");
}

TEST_F(TipViewTest, FirstRequestWithoutMessageIsSizedForNoText) {
  show(R"({"type":2})");
  // With a text of 0 by 0 the width is 0 + 96 and the height max(0, 50) + 96 = 146.
  EXPECT_EQ(windowSize(), QSizeF(96, 146));
  EXPECT_TRUE(view()->tipLabel()->text().isEmpty());
}

TEST_F(TipViewTest, ClosesOneAndAHalfSecondsAfterItIsShown) {
  show(R"({"type":1,"msg":"完成"})");
  time_.advance(1.4);
  EXPECT_TRUE(window()->isVisible());
  // A new request starts the full delay again.
  show(R"({"type":1,"msg":"又完成"})");
  // By now 2.8 s have passed since the first request, so a timer left over from it would have
  // closed the window.
  time_.advance(1.4);
  EXPECT_TRUE(window()->isVisible());
  time_.advance(0.1);
  EXPECT_FALSE(window()->isVisible());
}

TEST_F(TipViewTest, PointerRestingOnItHoldsIt) {
  ui::test::EventGenerator generator;
  // Parks the pointer in a corner, away from the centre where the tip appears, so that entering it
  // below is a real change.
  generator.moveMouseToScreen(QPointF(1, 1));
  show(R"({"type":1,"msg":"完成"})");
  // The view assumes the pointer inside until the window is up and it learns otherwise.
  platform::runMainLoopUntil([] { return false; }, 20);
  generator.setWindow(window());
  generator.enterWindow();
  EXPECT_TRUE(view()->isMouseInside());
  time_.advance(10);
  EXPECT_TRUE(window()->isVisible());
  generator.exitWindow();
  // The full 1.5 s counts from the exit; the 10 s spent under the pointer are not deducted.
  time_.advance(1.4);
  EXPECT_TRUE(window()->isVisible());
  time_.advance(0.1);
  EXPECT_FALSE(window()->isVisible());
}

TEST_F(TipViewTest, NeverTakesTheKeyboard) {
  show(R"({"type":0,"msg":"x"})");
  EXPECT_TRUE(window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

// Window type 13 has no close: the host's closeWindow leaves the tip up.
TEST(TipWindowTypeTest, CloseWindowLeavesTheTipUp) {
  BrowserDialogDriver::useBundle();
  TipWndController::getInstance().show(nullptr, R"({"type":0,"msg":"x"})", nullptr, nullptr);
  QWidget* tip = TipWndController::getInstance().window();
  ASSERT_TRUE(tip->isVisible());
  Controller::getInstance().closeWindow(13);
  bool closed_posted = false;
  // Posted after closeWindow, so a close which that call had queued as a task gets its turn before
  // this marker ends the wait.
  ui::postUiTask([&] { closed_posted = true; });
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return closed_posted; }, 5000));
  EXPECT_TRUE(tip->isVisible());
  // The process-wide controller outlives the test, so the window is closed here by hand.
  tip->close();
}

}  // namespace
}  // namespace trellis
