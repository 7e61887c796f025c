/*
 * Drives the one process-wide address dialog through its real window and checks its texts, its
 * size and what reaches the host. Each test opens the dialog with show, which prepares the
 * clipboard first, then acts on it and reads the view's fields or the recorded calls. Since window
 * and view outlive a test, TearDown clears what would leak into the next one, and the test of a
 * malformed request relies on the view being reused. Size checks go through height and top, which
 * wait for the animation to end.
 */
#include "trellis/dialogs/new_download/new_download_task_view.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ui/window_geometry.h"
#include "trellis/dialogs/new_download/folder_chooser.h"
#include "trellis/dialogs/new_download/new_download_field_box.h"
#include "trellis/dialogs/new_download/new_download_task_window_controller.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

using test::BrowserDialogDriver;

// The helpers are static because they reach the dialog through the controller's single instance
// and keep nothing in the fixture.
class NewDownloadTaskViewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { BrowserDialogDriver::useBundle(); }
  // The recorded calls and the clipboard are shared by the tests just as the window is; a leftover
  // call would upset the next exact comparison of calls().
  void TearDown() override {
    if (window()->isVisible()) {
      window()->close();
    }
    BrowserDialogDriver::calls().clear();
    QGuiApplication::clipboard()->clear();
  }

  // The clipboard must be set before the dialog opens, since updateView reads the address from it.
  // An empty `copied` clears it, which opens the dialog collapsed.
  static void show(const std::string& extra_param, const QString& copied) {
    if (copied.isEmpty()) {
      QGuiApplication::clipboard()->clear();
    } else {
      QGuiApplication::clipboard()->setText(copied);
    }
    const WndParam none{};
    NewDownloadTaskWindowController::getInstance().show(&none, extra_param,
                                                        &BrowserDialogDriver::record, nullptr);
    // The user acts on the dialog once it has reached its size.
    height();
  }
  static QWidget* window() { return NewDownloadTaskWindowController::getInstance().dialogWindow(); }
  static NewDownloadTaskView* view() {
    return NewDownloadTaskWindowController::getInstance().view();
  }
  // The window's height once a change of size has played out.
  static double height() {
    // The expectation records a timeout as a failure without stopping the test, and the height
    // reached so far is still returned.
    EXPECT_TRUE(platform::runMainLoopUntil(
        [] { return !NewDownloadTaskWindowController::getInstance().isResizing(); }, 5000));
    return ui::windowFrame(window()).height();
  }
  static double top() {
    // Lets a running resize finish first. The frame's y is its bottom edge, so y plus height is
    // the top.
    height();
    const QRectF frame = ui::windowFrame(window());
    return frame.y() + frame.height();
  }
};

TEST_F(NewDownloadTaskViewTest, OpensWithTheCopiedAddressAndAProposedName) {
  show(R"({"path":"/home/u/下载"})", "http://example.com/files/a%20b.zip");
  ASSERT_TRUE(window()->isVisible());
  EXPECT_EQ(window()->windowTitle().toStdString(), "新建下载任务");
  EXPECT_EQ(view()->urlField()->text(), "http://example.com/files/a%20b.zip");
  // The proposal decodes %20 to a space, while the address itself is kept and sent as copied.
  EXPECT_EQ(view()->filenameField()->text(), "a b.zip");
  EXPECT_EQ(view()->pathField()->text().toStdString(), "/home/u/下载");
  EXPECT_TRUE(view()->isExpanded());
  EXPECT_EQ(height(), 250);
  EXPECT_TRUE(view()->copyButton()->isEnabled());
  EXPECT_TRUE(view()->downloadButton()->isEnabled());
  EXPECT_TRUE(BrowserDialogDriver::shows(window(), "文件名:"));
  EXPECT_TRUE(BrowserDialogDriver::shows(window(), "保存到:"));

  BrowserDialogDriver::click(window(), "下载");
  EXPECT_FALSE(window()->isVisible());
  EXPECT_EQ(BrowserDialogDriver::calls(),
            (BrowserDialogDriver::Calls{
                {54, R"({"url":"http://example.com/files/a%20b.zip","name":"a b.zip",)"
                     R"("path":"/home/u/下载"})"}}));
}

// Only the address and the name count: an empty save path does not stop the download.
TEST_F(NewDownloadTaskViewTest, DownloadNeedsAMatchingAddressAndAName) {
  show("{}", "http://example.com/");
  // An address without a file part is offered as index.html.
  EXPECT_EQ(view()->filenameField()->text(), "index.html");
  EXPECT_TRUE(view()->pathField()->text().isEmpty());
  EXPECT_TRUE(view()->downloadButton()->isEnabled());

  BrowserDialogDriver::erase(view()->filenameField());
  EXPECT_FALSE(view()->downloadButton()->isEnabled());
  // Two spaces do not count as a name.
  BrowserDialogDriver::type(view()->filenameField(), "  ");
  EXPECT_FALSE(view()->downloadButton()->isEnabled());
  BrowserDialogDriver::type(view()->filenameField(), "x");
  EXPECT_TRUE(view()->downloadButton()->isEnabled());

  // No scheme and no "www.": no match, no name, no download.
  show("{}", "example.com/file.zip");
  // The layout follows any text in the field, whether it matches as an address or not.
  EXPECT_TRUE(view()->isExpanded());
  EXPECT_TRUE(view()->filenameField()->text().isEmpty());
  EXPECT_FALSE(view()->downloadButton()->isEnabled());

  // Spaces around a good address: no proposal, but a typed name enables the download.
  show("{}", " http://example.com/a.zip ");
  EXPECT_TRUE(view()->filenameField()->text().isEmpty());
  EXPECT_FALSE(view()->downloadButton()->isEnabled());
  BrowserDialogDriver::type(view()->filenameField(), "a.zip");
  EXPECT_TRUE(view()->downloadButton()->isEnabled());
  BrowserDialogDriver::click(window(), "下载");
  // The address goes out with its surrounding spaces, and the missing path as an empty text.
  EXPECT_EQ(BrowserDialogDriver::calls(),
            (BrowserDialogDriver::Calls{
                {54, R"({"url":" http://example.com/a.zip ","name":"a.zip","path":""})"}}));
}

TEST_F(NewDownloadTaskViewTest, CollapsesWhileTheAddressIsEmptyKeepingItsTopEdge) {
  show(R"({"path":"/tmp"})", "");
  EXPECT_FALSE(view()->isExpanded());
  EXPECT_EQ(height(), 130);
  EXPECT_FALSE(view()->copyButton()->isEnabled());
  EXPECT_FALSE(view()->downloadButton()->isEnabled());
  EXPECT_FALSE(BrowserDialogDriver::shows(window(), "文件名:"));
  EXPECT_EQ(view()->urlField()->placeholderText().toStdString(), "支持HTTP");
  // Taken while collapsed, this is the reference for the later checks of the top edge.
  const double collapsed_top = top();

  BrowserDialogDriver::type(view()->urlField(), "www.example.com");
  EXPECT_TRUE(view()->isExpanded());
  // Growing takes a moment, and the top edge stays put all the while.
  EXPECT_TRUE(NewDownloadTaskWindowController::getInstance().isResizing());
  platform::runMainLoopUntil(
      [&] {
        // The check runs each time the loop asks for the condition, so a jump in the middle of the
        // animation would show. At the full height of 250 the frame's y must be 120 lower than at
        // 130.
        const QRectF frame = ui::windowFrame(window());
        EXPECT_DOUBLE_EQ(frame.y() + frame.height(), collapsed_top);
        return !NewDownloadTaskWindowController::getInstance().isResizing();
      },
      5000);
  EXPECT_EQ(height(), 250);
  EXPECT_EQ(top(), collapsed_top);
  EXPECT_TRUE(view()->copyButton()->isEnabled());
  // With no file part to take a name from, the host itself becomes the name.
  EXPECT_EQ(view()->filenameField()->text(), "www.example.com");
  EXPECT_TRUE(view()->downloadButton()->isEnabled());

  // Emptying the address undoes the whole step: rows, height, copy button and name.
  BrowserDialogDriver::erase(view()->urlField());
  EXPECT_FALSE(view()->isExpanded());
  EXPECT_EQ(height(), 130);
  EXPECT_EQ(top(), collapsed_top);
  EXPECT_FALSE(view()->copyButton()->isEnabled());
  EXPECT_TRUE(view()->filenameField()->text().isEmpty());
}

// Deleting the address while the dialog still grows shrinks it back; typing again grows it.
TEST_F(NewDownloadTaskViewTest, AChangeOfSizeOnItsWayCountsAsMade) {
  show("{}", "");
  const double collapsed_top = top();
  BrowserDialogDriver::type(view()->urlField(), "w");
  ASSERT_TRUE(NewDownloadTaskWindowController::getInstance().isResizing());
  // ChangeWndFrame compares with the height the running animation is heading for, 250, and not
  // with the one reached, say 180. Compared with 180, the request to shrink would be dropped and
  // the window would end at 250 with its rows hidden.
  BrowserDialogDriver::erase(view()->urlField());
  EXPECT_EQ(height(), 130);
  EXPECT_EQ(top(), collapsed_top);

  // Three changes with no wait between them: their targets are 250, 130 and 250, and the last one
  // wins.
  BrowserDialogDriver::type(view()->urlField(), "w");
  BrowserDialogDriver::erase(view()->urlField());
  BrowserDialogDriver::type(view()->urlField(), "w");
  EXPECT_EQ(height(), 250);
  EXPECT_EQ(top(), collapsed_top);
  EXPECT_TRUE(view()->isExpanded());
}

TEST_F(NewDownloadTaskViewTest, TypingAnAddressReplacesTheNameTypedBefore) {
  show("{}", "http://example.com/one.zip");
  BrowserDialogDriver::erase(view()->filenameField());
  BrowserDialogDriver::type(view()->filenameField(), "mine.zip");
  // Emptying the address already clears the typed name, and the new address then brings its own
  // proposal.
  BrowserDialogDriver::erase(view()->urlField());
  BrowserDialogDriver::type(view()->urlField(), "https://example.com/two.iso");
  EXPECT_EQ(view()->filenameField()->text(), "two.iso");
}

TEST_F(NewDownloadTaskViewTest, EscapeAndTheCloseButtonCloseWithoutTellingTheHost) {
  show("{}", "http://example.com/a.zip");
  // Return neither starts the download nor closes the dialog.
  BrowserDialogDriver::pressKey(window(), Qt::Key_Return);
  EXPECT_TRUE(window()->isVisible());
  BrowserDialogDriver::pressKey(window(), Qt::Key_Escape);
  EXPECT_FALSE(window()->isVisible());

  // Reopens the window that Escape closed, to try the second way out. The calls are checked once
  // at the end, as they add up over both openings.
  show("{}", "http://example.com/a.zip");
  BrowserDialogDriver::click(window(), "close_dialog.png");
  EXPECT_FALSE(window()->isVisible());
  EXPECT_TRUE(BrowserDialogDriver::calls().empty());
}

TEST_F(NewDownloadTaskViewTest, CopyPutsTheAddressOnTheClipboard) {
  show("{}", "http://example.com/a.zip");
  // The clipboard still holds the address the dialog opened with. A different one is typed so that
  // the check fails if the button does nothing.
  BrowserDialogDriver::erase(view()->urlField());
  BrowserDialogDriver::type(view()->urlField(), "ftp://example.org/b.iso");
  BrowserDialogDriver::click(window(), "new_download_copy.png");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "ftp://example.org/b.iso");
  EXPECT_TRUE(window()->isVisible());
}

TEST_F(NewDownloadTaskViewTest, RequestThatIsNotJsonKeepsTheSavePath) {
  // Gives the view a path that the malformed request has to leave alone. The log capture starts
  // after it and before the request whose message it must catch.
  show(R"({"path":"/srv/dl"})", "");
  platform::LogCapture log;
  show("{not json", "");
  EXPECT_TRUE(log.contains("[newDownload] parse data({not json) failed!"));
  EXPECT_EQ(view()->pathField()->text(), "/srv/dl");
  EXPECT_TRUE(window()->isVisible());
  // A path of another kind empties it.
  show(R"({"path":7})", "");
  EXPECT_TRUE(view()->pathField()->text().isEmpty());
}

TEST_F(NewDownloadTaskViewTest, FolderChooserReplacesThePathOnlyWhenConfirmed) {
  QTemporaryDir start;
  QTemporaryDir chosen;
  ASSERT_TRUE(start.isValid() && chosen.isValid());
  show(R"({"path":")" + start.path().toStdString() + R"("})", "http://example.com/a.zip");

  BrowserDialogDriver::click(window(), "new_download_open_folder.png");
  QFileDialog* dialog = view()->folderChooser().dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle().toStdString(), "选择要保存的路径");
  EXPECT_EQ(dialog->windowType(), Qt::Sheet);
  EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
  EXPECT_TRUE(dialog->isModal());
  // Canonical paths are compared because a temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(start.path()).canonicalPath());
  static_cast<QDialog*>(dialog)->reject();
  EXPECT_EQ(view()->pathField()->text(), start.path());

  BrowserDialogDriver::click(window(), "new_download_open_folder.png");
  // Fetched again, so that the test does not depend on the first dialog being reused.
  dialog = view()->folderChooser().dialog();
  ASSERT_NE(dialog, nullptr);
  dialog->setDirectory(chosen.path());
  // QFileDialog declares accept as protected; through QDialog it is public, and the virtual call
  // still reaches QFileDialog's version.
  static_cast<QDialog*>(dialog)->accept();
  EXPECT_EQ(QDir(view()->pathField()->text()).canonicalPath(), QDir(chosen.path()).canonicalPath());
  EXPECT_TRUE(window()->isVisible());
  // Choosing a folder stays within the dialog; the host gets the path with the download.
  EXPECT_TRUE(BrowserDialogDriver::calls().empty());
}

TEST_F(NewDownloadTaskViewTest, FolderChooserStartsAtHomeWithoutASavePathThatExists) {
  // A request without a path and one naming a missing folder have to end at the same place. The
  // request is printed with a failure to tell which of them it was.
  for (const char* request : {"{}", R"({"path":"/no/such/folder"})"}) {
    show(request, "http://example.com/a.zip");
    BrowserDialogDriver::click(window(), "new_download_open_folder.png");
    QFileDialog* dialog = view()->folderChooser().dialog();
    ASSERT_NE(dialog, nullptr) << request;
    EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir::home().canonicalPath()) << request;
    // Closes the chooser before the next round opens one.
    static_cast<QDialog*>(dialog)->reject();
  }
}

// Leaving a field hands the highlight to the other editable one.
TEST_F(NewDownloadTaskViewTest, TheFieldTheUserMovesToIsHighlighted) {
  show("{}", "http://example.com/a.zip");
  // Each field sits directly in its box. The cast gives null for another kind of parent, which the
  // assertion catches before the boxes are used.
  auto* url_box = qobject_cast<NewDownloadFieldBox*>(view()->urlField()->parentWidget());
  auto* name_box = qobject_cast<NewDownloadFieldBox*>(view()->filenameField()->parentWidget());
  auto* path_box = qobject_cast<NewDownloadFieldBox*>(view()->pathField()->parentWidget());
  ASSERT_TRUE(url_box && name_box && path_box);
  // The event is sent straight to the field, so the test does not need the window to hold the real
  // keyboard focus.
  QFocusEvent out(QEvent::FocusOut);
  QCoreApplication::sendEvent(view()->urlField(), &out);
  EXPECT_FALSE(url_box->isHighlighted());
  EXPECT_TRUE(name_box->isHighlighted());
  QCoreApplication::sendEvent(view()->filenameField(), &out);
  EXPECT_TRUE(url_box->isHighlighted());
  EXPECT_FALSE(name_box->isHighlighted());
  EXPECT_FALSE(path_box->isHighlighted());  // not editable
}

}  // namespace
}  // namespace trellis
