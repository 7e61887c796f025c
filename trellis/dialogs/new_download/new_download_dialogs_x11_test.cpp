/*
 * Drives the download dialogs and the tip on a live X11 display, with xdotool supplying keystrokes
 * and xclip owning or reading the clipboard from separate processes. Since xdotool types into
 * whatever holds the focus, the tests wait until a window is the key window before sending keys.
 * The controllers are shared instances that outlive a test, and the answers meant for the host
 * collect in one list behind BrowserDialogDriver, which is emptied after each test. Waits run the
 * main loop with a deadline, so that this process goes on handling X events meanwhile.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/main_thread.h"
#include "platform/ui/key_window_tracker.h"
#include "platform/ui/test_support/window_exposure.h"
#include "tests/support/child_process.h"
#include "trellis/dialogs/new_download/new_download_ex_view.h"
#include "trellis/dialogs/new_download/new_download_ex_window_controller.h"
#include "trellis/dialogs/new_download/new_download_task_view.h"
#include "trellis/dialogs/new_download/new_download_task_window_controller.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/dialogs/tip/tip_wnd_controller.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

using test::BrowserDialogDriver;
using test_support::ChildProcess;
using Calls = BrowserDialogDriver::Calls;
using namespace std::chrono_literals;

// The condition never holds, so the loop runs for the full time; this suits checks that something
// does not happen.
void wait(int ms) {
  platform::runMainLoopUntil([] { return false; }, ms);
}

// Blocks until xdotool exits, so this process sees the keys only when the main loop next runs. A
// failed ASSERT here leaves just this helper, and the calling test carries on.
void xdotool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Gives up after five seconds and returns false, so callers have to check the result.
bool becomesKey(QWidget* window) {
  return platform::runMainLoopUntil(
      [&] { return ui::KeyWindowTracker::instance().keyWindow() == window; }, 5000);
}

// Another program owns the clipboard, as a browser or a terminal the user copied from would.
class ClipboardOwner {
 public:
  // The -quiet option keeps xclip in the foreground, so the child held here is the process that
  // serves the selection; -rmlastnl drops the newline at the end of the line written to it.
  explicit ClipboardOwner(const std::string& text)
      : xclip_("/usr/bin/xclip", {"-selection", "clipboard", "-rmlastnl", "-quiet"}, {}, true) {
    xclip_.writeLine(text);
    // xclip reads its input to the end before it takes the selection, so the pipe must be closed
    // first.
    xclip_.closeInput();
    // Any line of output counts as the sign that xclip is up; five seconds of silence leave ready_
    // false.
    ready_ = !xclip_.waitForLine([](const std::string&) { return true; }, 5000ms).empty();
  }
  bool ready() const { return ready_; }

 private:
  ChildProcess xclip_;
  bool ready_ = false;
};

// What another program reads from the clipboard; the main loop keeps serving it meanwhile.
std::string clipboardSeenByAnotherProgram() {
  ChildProcess reader("/usr/bin/xclip", {"-selection", "clipboard", "-o"});
  // When this process owns the clipboard, its own event loop must answer the reader, and a
  // blocking wait would stall both. The zero timeout only polls, with -1 meaning still running.
  platform::runMainLoopUntil([&] { return reader.waitForExit(0ms) != -1; }, 5000);
  const std::vector<std::string> lines = reader.lines();
  // Only the first line is compared, which is enough for the one-line addresses used here.
  return lines.empty() ? std::string() : lines.front();
}

class NewDownloadDialogsX11Test : public testing::Test {
 protected:
  static void SetUpTestSuite() { BrowserDialogDriver::useBundle(); }
  void TearDown() override { BrowserDialogDriver::calls().clear(); }

  // Uses EXPECT because a function that returns a value cannot contain gtest's ASSERT macros.
  static QWidget* showTask() {
    const WndParam none{};
    auto& controller = NewDownloadTaskWindowController::getInstance();
    controller.show(&none, R"({"path":"/tmp"})", &BrowserDialogDriver::record, nullptr);
    QWidget* window = controller.dialogWindow();
    EXPECT_TRUE(ui::test::waitUntilExposed(*window));
    EXPECT_TRUE(becomesKey(window));
    // The dialog may still be changing its height after it is shown, so callers get the window
    // only once that has settled.
    EXPECT_TRUE(platform::runMainLoopUntil([&] { return !controller.isResizing(); }, 5000));
    return window;
  }
};

TEST_F(NewDownloadDialogsX11Test, AddressDialogOpensWithWhatAnotherProgramCopied) {
  // The owner has to hold the selection before the dialog opens, because the address is picked up
  // on opening.
  ClipboardOwner owner("http://example.com/files/a%20b.zip");
  ASSERT_TRUE(owner.ready());
  QWidget* window = showTask();
  NewDownloadTaskView* view = NewDownloadTaskWindowController::getInstance().view();
  EXPECT_EQ(view->urlField()->text().toStdString(), "http://example.com/files/a%20b.zip");
  // The name is the last part of the address with its escape decoded: a%20b.zip becomes "a b.zip".
  EXPECT_EQ(view->filenameField()->text().toStdString(), "a b.zip");
  EXPECT_TRUE(view->isExpanded());
  EXPECT_TRUE(view->downloadButton()->isEnabled());

  // Return is no shortcut here; Escape closes without a word to the host.
  xdotool("key Return");
  // Leaves time for an unwanted close to show itself.
  wait(200);
  EXPECT_TRUE(window->isVisible());
  xdotool("key Escape");
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !window->isVisible(); }, 5000));
  EXPECT_TRUE(BrowserDialogDriver::calls().empty());
}

TEST_F(NewDownloadDialogsX11Test, CopyButtonHandsTheAddressToOtherPrograms) {
  // Differs from the address typed below, so a clipboard left unchanged cannot pass the final
  // check.
  ClipboardOwner owner("ftp://example.org/pub/x.iso");
  ASSERT_TRUE(owner.ready());
  QWidget* window = showTask();
  NewDownloadTaskView* view = NewDownloadTaskWindowController::getInstance().view();
  // The field already holds the copied ftp address, which would otherwise mix with the typed one.
  BrowserDialogDriver::erase(view->urlField());
  BrowserDialogDriver::type(view->urlField(), "https://example.net/y.tar.gz");
  view->cpURL();
  EXPECT_EQ(clipboardSeenByAnotherProgram(), "https://example.net/y.tar.gz");
  window->close();
}

// Escape and Return typed on the real keyboard reach the dialog for a known download, also while
// its name cannot be edited.
TEST_F(NewDownloadDialogsX11Test, KnownDownloadAnswersTheRealKeyboard) {
  auto& controller = NewDownloadExWindowController::getInstance();
  const WndParam none{};
  // The second request omits name_editable, which leaves the name field disabled, so Escape has to
  // work without a focused field.
  for (const char* request :
       {R"({"path":"/srv/a:b?.txt","name_editable":true})", R"({"path":"/srv/a:b?.txt"})"}) {
    controller.show(&none, request, &BrowserDialogDriver::record, nullptr);
    QWidget* window = controller.dialogWindow();
    ASSERT_TRUE(ui::test::waitUntilExposed(*window));
    ASSERT_TRUE(becomesKey(window));
    xdotool("key Escape");
    EXPECT_TRUE(platform::runMainLoopUntil([&] { return !window->isVisible(); }, 5000));
  }
  controller.show(&none, R"({"path":"/srv/a:b?.txt","name_editable":true})",
                  &BrowserDialogDriver::record, nullptr);
  ASSERT_TRUE(becomesKey(controller.dialogWindow()));
  xdotool("key Return");
  // Two Escapes and this Return make three answers.
  EXPECT_TRUE(
      platform::runMainLoopUntil([&] { return BrowserDialogDriver::calls().size() == 3; }, 5000));
  // The colon and the question mark each turn into an underscore, so a:b?.txt comes back as
  // a_b_.txt, even where the user could not edit it.
  EXPECT_EQ(BrowserDialogDriver::calls(),
            (Calls{{55, R"({"path":"/srv/a_b_.txt","confirm":false})"},
                   {55, R"({"path":"/srv/a_b_.txt","confirm":false})"},
                   {55, R"({"path":"/srv/a_b_.txt","confirm":true})"}}));
}

// The window manager's close (Alt+F4 in openbox) is the user cancelling: the host, waiting for
// the decision on its download, still hears of it.
TEST_F(NewDownloadDialogsX11Test, KnownDownloadClosedByTheWindowManagerAnswersCancelled) {
  auto& controller = NewDownloadExWindowController::getInstance();
  const WndParam none{};
  controller.show(&none, R"({"path":"/srv/f.bin","name_editable":true})",
                  &BrowserDialogDriver::record, nullptr);
  QWidget* window = controller.dialogWindow();
  ASSERT_TRUE(ui::test::waitUntilExposed(*window));
  ASSERT_TRUE(becomesKey(window));
  xdotool("key alt+F4");
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return !window->isVisible(); }, 5000));
  // Comparing the whole list also shows that the answer is sent once, not repeated as the window
  // closes.
  EXPECT_EQ(BrowserDialogDriver::calls(),
            (Calls{{55, R"({"path":"/srv/f.bin","confirm":false})"}}));
}

// A tip that appears while the user types elsewhere leaves the keyboard where it was.
TEST_F(NewDownloadDialogsX11Test, TipLeavesTheKeyboardWithTheWindowInUse) {
  QLineEdit typing;
  typing.setGeometry(100, 100, 300, 40);
  typing.show();
  ASSERT_TRUE(ui::test::waitUntilExposed(typing));
  typing.activateWindow();
  ASSERT_TRUE(becomesKey(&typing));
  TipWndController::getInstance().show(nullptr, R"({"type":1,"msg":"已完成"})", nullptr, nullptr);
  QWidget* tip = TipWndController::getInstance().dialogWindow();
  ASSERT_TRUE(ui::test::waitUntilExposed(*tip));
  // Gives the tip time to take the focus, should it try, before the typing starts.
  wait(300);
  xdotool("type abc");
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return typing.text() == "abc"; }, 5000));
  EXPECT_EQ(ui::KeyWindowTracker::instance().keyWindow(), &typing);
  tip->close();
}

}  // namespace
}  // namespace trellis
