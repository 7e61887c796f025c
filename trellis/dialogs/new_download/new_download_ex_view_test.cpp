/*
 * Drives the whole dialog through its process-wide controller: a test shows a JSON request,
 * presses keys or clicks buttons, and compares the recorded callbacks with the expected command 55
 * data. Because window, view and recorded calls are shared by the tests, the fixture closes and
 * clears them after each one. Buttons are found by their label or image name.
 */
#include "trellis/dialogs/new_download/new_download_ex_view.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "platform/base/json_reader.h"
#include "platform/base/log_capture.h"
#include "platform/ui/window_geometry.h"
#include "trellis/dialogs/new_download/folder_chooser.h"
#include "trellis/dialogs/new_download/new_download_ex_window_controller.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

using test::BrowserDialogDriver;
using Calls = BrowserDialogDriver::Calls;

class NewDownloadExViewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { BrowserDialogDriver::useBundle(); }
  // The controller outlives the test, so a dialog left open by a failed check would still be there
  // for the next one. The calls are cleared last, which also drops whatever closing may record.
  void TearDown() override {
    if (window()->isVisible()) {
      window()->close();
    }
    BrowserDialogDriver::calls().clear();
  }

  static void show(const std::string& extra_param) {
    const WndParam none{};
    NewDownloadExWindowController::getInstance().show(&none, extra_param,
                                                      &BrowserDialogDriver::record, nullptr);
  }
  static QWidget* window() { return NewDownloadExWindowController::getInstance().dialogWindow(); }
  static NewDownloadExView* view() { return NewDownloadExWindowController::getInstance().view(); }
};

TEST_F(NewDownloadExViewTest, ShowsTheHostsPathAndReturnConfirms) {
  platform::LogCapture log;
  // The colon and the question mark each become "_", so "a:b?.txt" is shown as "a_b_.txt" and is
  // sent back in that form.
  show(R"({"path":"/home/u/dl/a:b?.txt","name_editable":true})");
  ASSERT_TRUE(window()->isVisible());
  EXPECT_EQ(ui::windowFrame(window()).size(), QSizeF(550, 190));
  EXPECT_EQ(view()->pathField()->text(), "/home/u/dl");
  EXPECT_EQ(view()->filenameField()->text(), "a_b_.txt");
  EXPECT_TRUE(view()->filenameField()->isEnabled());
  EXPECT_TRUE(view()->downloadButton()->isEnabled());

  // The key goes to the window and not to the name field, although updateView gives the field the
  // focus.
  BrowserDialogDriver::pressKey(window(), Qt::Key_Return);
  EXPECT_FALSE(window()->isVisible());
  EXPECT_EQ(BrowserDialogDriver::calls(),
            (Calls{{55, R"({"path":"/home/u/dl/a_b_.txt","confirm":true})"}}));
  EXPECT_TRUE(log.contains(
      R"([downloadex]url=/home/u/dl, name = a_b_.txt, data = {"path":"/home/u/dl/a_b_.txt","confirm":true})"));
}

TEST_F(NewDownloadExViewTest, ANameOfSpacesCannotBeDownloadedButEscapeStillAnswers) {
  // The last component is three spaces. handleFilename keeps them, the button rule trims them to
  // nothing, and finalJson sends "/d" + "/" + "", which is "/d/". The number 1 counts as true
  // here.
  show(R"({"path":"/d/   ","name_editable":1})");
  EXPECT_EQ(view()->filenameField()->text(), "   ");
  EXPECT_FALSE(view()->downloadButton()->isEnabled());
  BrowserDialogDriver::pressKey(window(), Qt::Key_Escape);
  EXPECT_FALSE(window()->isVisible());
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{55, R"({"path":"/d/","confirm":false})"}}));
}

// Without name_editable the name cannot be changed, and the keys still reach the dialog.
TEST_F(NewDownloadExViewTest, NameIsEditableOnlyWhenTheHostAllowsIt) {
  struct Case {
    const char* request;
    bool editable;
  };
  // A missing key and a string leave the default false; a number is false for 0 and true for 2.
  for (const Case& c : {Case{R"({"path":"/d/f.bin"})", false},
                        Case{R"({"path":"/d/f.bin","name_editable":0})", false},
                        Case{R"({"path":"/d/f.bin","name_editable":"yes"})", false},
                        Case{R"({"path":"/d/f.bin","name_editable":2})", true}}) {
    show(c.request);
    EXPECT_EQ(view()->filenameField()->isEnabled(), c.editable) << c.request;
    BrowserDialogDriver::pressKey(window(), Qt::Key_Escape);
    EXPECT_FALSE(window()->isVisible()) << c.request;
  }
  // The calls add up over the loop, one for each of the four requests, and all carry the same path
  // because no name was changed.
  EXPECT_EQ(BrowserDialogDriver::calls().size(), 4u);
  for (const auto& call : BrowserDialogDriver::calls()) {
    EXPECT_EQ(call, (std::pair<int, std::string>{55, R"({"path":"/d/f.bin","confirm":false})"}));
  }
}

TEST_F(NewDownloadExViewTest, ButtonsConfirmAndCancel) {
  show(R"({"path":"/d/f.bin","name_editable":true})");
  BrowserDialogDriver::click(window(), "下载");
  EXPECT_FALSE(window()->isVisible());
  // The same window is shown again, now with a locked name; the second answer must carry the new
  // path and nothing of the first.
  show(R"({"path":"/d/g.bin"})");
  BrowserDialogDriver::click(window(), "close_dialog.png");
  EXPECT_FALSE(window()->isVisible());
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{55, R"({"path":"/d/f.bin","confirm":true})"},
                                                 {55, R"({"path":"/d/g.bin","confirm":false})"}}));
}

TEST_F(NewDownloadExViewTest, TypedNamesKeepOutSlashesAndStayWithinTheByteLimit) {
  show(R"({"path":"/d/x","name_editable":true})");
  QLineEdit* field = view()->filenameField();
  field->clear();
  // The formatter drops a typed slash, whereas handleFilename turns one in the host's name into
  // "_".
  BrowserDialogDriver::type(field, "a/b");
  EXPECT_EQ(field->text(), "ab");
  // 255 bytes: 85 characters of three bytes, and not one more.
  field->clear();
  // 86 characters would take 258 bytes, so the last one is refused.
  BrowserDialogDriver::type(field, QString::fromUtf8("文").repeated(86));
  EXPECT_EQ(field->text(), QString::fromUtf8("文").repeated(85));
  // The full 85 characters must also pass through finalJson uncut.
  BrowserDialogDriver::pressKey(window(), Qt::Key_Return);
  ASSERT_EQ(BrowserDialogDriver::calls().size(), 1u);
  EXPECT_EQ(BrowserDialogDriver::calls()[0].second,
            R"({"path":"/d/)" + QString::fromUtf8("文").repeated(85).toStdString() +
                R"(","confirm":true})");
}

TEST_F(NewDownloadExViewTest, HostNamesAreCleanedAndCut) {
  // The JSON escape puts a real NUL into the path; it has to survive parsing and splitting before
  // handleFilename replaces it along with "<" and ">".
  show(R"({"path":"/d/x\u0000y<z>.txt"})");
  EXPECT_EQ(view()->filenameField()->text(), "x_y_z_.txt");
  // Only the part from the last dot counts as the extension. ".gz" takes 3 of the 255 bytes and
  // leaves 252 for the stem, so ".tar" is lost in the cut.
  show(R"({"path":"/d/)" + std::string(300, 'n') + R"(.tar.gz"})");
  EXPECT_EQ(view()->filenameField()->text(), QString(252, 'n') + ".gz");
  // Only a file name: no folder.
  show(R"({"path":"f.txt"})");
  EXPECT_TRUE(view()->pathField()->text().isEmpty());
  EXPECT_EQ(view()->filenameField()->text(), "f.txt");
}

TEST_F(NewDownloadExViewTest, RequestThatIsNotJsonIsLoggedAndShown) {
  platform::LogCapture log;
  // parseData gives up before it touches the fields, yet the dialog still appears.
  show("[1,");
  EXPECT_TRUE(log.contains("[newDownload] parse data([1,) failed!"));
  EXPECT_TRUE(window()->isVisible());
}

TEST_F(NewDownloadExViewTest, ChosenFolderReplacesThePathAndTheDialogComesBack) {
  QTemporaryDir chosen;
  ASSERT_TRUE(chosen.isValid());
  show(R"({"path":"/d/f.bin","name_editable":true})");
  BrowserDialogDriver::click(window(), "new_download_open_folder.png");
  QFileDialog* dialog = view()->folderChooser().dialog();
  ASSERT_NE(dialog, nullptr);
  dialog->setDirectory(chosen.path());
  // accept() is protected in QFileDialog but public in QDialog; being virtual, the call still runs
  // the file dialog's own version.
  static_cast<QDialog*>(dialog)->accept();
  EXPECT_TRUE(window()->isVisible());
  BrowserDialogDriver::click(window(), "下载");
  ASSERT_EQ(BrowserDialogDriver::calls().size(), 1u);
  // The temporary folder gets its name at run time, so the data is parsed instead of being
  // compared with a fixed string.
  const platform::Json sent = platform::Json::parse(BrowserDialogDriver::calls()[0].second);
  EXPECT_EQ(QDir(QString::fromStdString(sent["path"])).canonicalPath(),
            QDir(chosen.path() + "/f.bin").canonicalPath());
}

}  // namespace
}  // namespace trellis
