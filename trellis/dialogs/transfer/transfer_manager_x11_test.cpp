#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/real_pointer.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_geometry.h"
#include "tests/support/test_child.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/dialogs/transfer/transfer_manager.h"
#include "trellis/dialogs/transfer/transfer_tip_wnd_controller.h"

namespace trellis {
namespace {

using Driver = test::BrowserDialogDriver;
using Calls = std::vector<std::pair<int, std::string>>;

// The condition is never true, so the loop handles events for the whole of ms.
void wait(int ms) {
  platform::runMainLoopUntil([] { return false; }, ms);
}

// The tips under a window manager, with the X server's pointer.
class TransferTipX11Test : public testing::Test {
 protected:
  static void SetUpTestSuite() { Driver::useBundle(); }
  void SetUp() override {
    // The records must be there before show(), which opens no tip for a kind without tasks.
    manager().updateTransferTipStatus(R"({"task_count":1,"file_name":"d.iso","progress":40})");
    manager().updateTransferTipStatus(
        R"({"upload":true,"task_count":2,"file_name":"u.txt","progress":20})");
    ASSERT_TRUE(ui::test::moveRealPointerTo(kAway));
  }
  void TearDown() override {
    // Closing at once also clears the manager's pointer flag, so the next test does not inherit
    // it.
    manager().closeTransferTipWnd(true);
    Driver::calls().clear();
  }

  static constexpr QPointF kAway{20, 20};
  static TransferManager& manager() { return TransferManager::getInstance(); }
  static void show() {
    WndParam param{};
    param.x = 900;
    param.y = 700;
    manager().showTransferTipWnd(param, "{}", &Driver::record, nullptr);
    ASSERT_TRUE(ui::test::waitUntilExposed(*tip(false)));
    ASSERT_TRUE(ui::test::waitUntilExposed(*tip(true)));
  }
  static QWidget* tip(bool upload) {
    TransferTipWndController* controller =
        upload ? manager().uploadController() : manager().downloadController();
    return controller ? controller->window() : nullptr;
  }
  static QPointF centre(bool upload) { return ui::windowFrame(tip(upload)).center(); }
  static bool closes() {
    return platform::runMainLoopUntil(
        [] { return !tip(false)->isVisible() && !tip(true)->isVisible(); }, 5000);
  }

  // Shown again under the resting pointer: the host's close waits for the pointer to leave.
  static void showAgainAndCloseOnceThePointerLeaves(bool upload) {
    show();
    wait(300);
    manager().closeTransferTipWnd(false);
    wait(600);
    EXPECT_TRUE(tip(upload)->isVisible());
    ASSERT_TRUE(ui::test::moveRealPointerTo(kAway));
    EXPECT_TRUE(closes());
  }
};

TEST_F(TransferTipX11Test, ThePointerRestingOnATipHoldsTheHostsClose) {
  show();
  ASSERT_TRUE(ui::test::moveRealPointerTo(centre(true)));
  // The enter event has to reach the manager first; a close requested before it would start the
  // 0.1 s timer.
  ASSERT_TRUE(platform::runMainLoopUntil([] { return manager().isMouseInTransferTipWnd(); }, 5000));
  manager().closeTransferTipWnd(false);
  // Six times the close delay, so a close that was not held would have happened by now.
  wait(600);
  EXPECT_TRUE(tip(false)->isVisible());
  EXPECT_TRUE(tip(true)->isVisible());

  ASSERT_TRUE(ui::test::moveRealPointerTo(centre(false)));  // onto the other tip: still held
  // If the crossing reports a leave first, the enter that follows stops the timer that the leave
  // started.
  wait(600);
  EXPECT_TRUE(tip(false)->isVisible());

  ASSERT_TRUE(ui::test::moveRealPointerTo(kAway));
  // The host's request is still on record, so the pointer leaving is enough to start the delay.
  EXPECT_TRUE(closes());
  EXPECT_TRUE(Driver::calls().empty());
}

TEST_F(TransferTipX11Test, AClickClosesBothAndTheTipsComeBackUnderThePointer) {
  show();
  ASSERT_TRUE(ui::test::moveRealPointerTo(centre(false)));
  ASSERT_TRUE(platform::runMainLoopUntil([] { return manager().isMouseInTransferTipWnd(); }, 5000));
  ASSERT_TRUE(ui::test::clickRealPointer());
  EXPECT_TRUE(closes());
  EXPECT_EQ(Driver::calls(), (Calls{{70, "2"}}));

  showAgainAndCloseOnceThePointerLeaves(false);
}

// A tip that goes because its transfers ended is no longer under the pointer, though the window
// system reports no exit from a window that was taken away.
TEST_F(TransferTipX11Test, ATipThatClosesUnderThePointerHoldsNothing) {
  show();
  ASSERT_TRUE(ui::test::moveRealPointerTo(centre(true)));
  ASSERT_TRUE(platform::runMainLoopUntil([] { return manager().isMouseInTransferTipWnd(); }, 5000));
  manager().updateTransferTipStatus(R"({"upload":true,"task_count":0})");
  ASSERT_FALSE(tip(true)->isVisible());
  wait(300);
  manager().closeTransferTipWnd(false);
  EXPECT_TRUE(closes());

  // Uploads again, their tip back under the resting pointer: it holds the close as before.
  manager().updateTransferTipStatus(R"({"upload":true,"task_count":1,"file_name":"v.txt"})");
  showAgainAndCloseOnceThePointerLeaves(true);
}

// Tips that appear while the user types in another window leave the keyboard where it was.
TEST_F(TransferTipX11Test, TipsLeaveTheKeyboardWithTheWindowInUse) {
  QLineEdit typing;
  typing.setGeometry(100, 100, 300, 40);
  typing.show();
  ASSERT_TRUE(ui::test::waitUntilExposed(typing));
  typing.activateWindow();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return typing.isActiveWindow(); }, 5000));
  show();
  wait(300);
  ASSERT_EQ(test_support::runTestProgram("xdotool", {"type", "abc"}), 0);
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return typing.text() == "abc"; }, 5000));
  EXPECT_TRUE(typing.isActiveWindow());
}

}  // namespace
}  // namespace trellis
