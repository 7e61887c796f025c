// The download, upload and result windows of the cloud collection, as the host drives them.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>

#include "platform/base/json_reader.h"
#include "platform/base/log_capture.h"
#include "platform/ui/window_geometry.h"
#include "trellis/core/controller.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_download_view.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_manager.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_result_view.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_upload_view.h"
#include "trellis/dialogs/common/save_path_row.h"
#include "trellis/dialogs/keyboard_free_window.h"
#include "trellis/dialogs/new_download/folder_chooser.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"
#include "trellis/ui/dialog_controller.h"
#include "trellis/ui/widgets/animation_image_view.h"
#include "trellis/ui/widgets/check_button.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

using Driver = test::BrowserDialogDriver;
using Texts = std::vector<std::string>;

const QPointF kAnchor(1000, 700);

// Gives the tests one way to show, find and inspect the three windows. They belong to a singleton
// manager and stay there after closing, so state can pass from one test to the next unless
// TearDown resets it.
class CloudCollectionWindowsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Driver::useBundle(); }
  void TearDown() override {
    // A test usually shows one of the three windows, so the others may be null.
    for (QWidget* wnd : std::initializer_list<QWidget*>{download(), upload(), result()}) {
      if (wnd) {
        wnd->close();
      }
    }
    // The sign-in state is global. Left on, it would enable the backup box in later tests.
    Controller::getInstance().set_islogined_(false);
    Driver::calls().clear();
  }

  static WndParam anchor() {
    WndParam param{};
    param.x = static_cast<int64_t>(kAnchor.x());
    param.y = static_cast<int64_t>(kAnchor.y());
    return param;
  }
  static CloudCollectionManager& manager() { return CloudCollectionManager::getInstance(); }
  static QWidget* download() {
    // The controller is null until the manager has made one, and callers have to cope with a null
    // window.
    return manager().downloadController() ? manager().downloadController()->window() : nullptr;
  }
  static QWidget* upload() {
    return manager().uploadController() ? manager().uploadController()->window() : nullptr;
  }
  static QWidget* result() {
    return manager().resultController() ? manager().resultController()->window() : nullptr;
  }
  static void showDownload(const std::string& extra) {
    manager().showDownloadWnd(anchor(), extra, &Driver::record, nullptr);
  }
  static void showUpload(const std::string& extra) {
    manager().showUploadWnd(anchor(), extra, &Driver::record, nullptr);
  }
  static void showResult(const std::string& extra) {
    manager().showResultWnd(anchor(), extra, &Driver::record, nullptr);
  }
  static CheckButton* backup() {
    // The driver finds the box by its label; the result is null if that control is not a
    // CheckButton.
    return dynamic_cast<CheckButton*>(
        Driver::control(download(), QString::fromUtf8("备份到Zelk生活")));
  }
  // The picture the window shows (not its spinner), by its bundle name; empty for none.
  static std::string picture(QWidget* wnd) {
    // The spinner is an ImageView too, so the search returns it as well and the cast below tells
    // the two apart.
    for (auto* image : wnd->findChildren<ImageView*>()) {
      const bool spinner = dynamic_cast<AnimationImageView*>(image) != nullptr;
      // An image view can exist without an image, and that counts as no picture.
      if (!spinner && image->isVisibleTo(wnd) && !image->image().isNull()) {
        return image->imageName();
      }
    }
    return {};
  }
  static void expectTopRightOnAnchor(QWidget* wnd) {
    const QRectF frame = ui::windowFrame(wnd);
    EXPECT_DOUBLE_EQ(frame.right(), kAnchor.x());
    EXPECT_DOUBLE_EQ(frame.bottom(), kAnchor.y());  // bottom() of a y-up rectangle is its top
  }
  static platform::Json lastCallJson(int command) {
    // Exactly one call is expected, so callers must clear the list between two checks. A failed
    // expectation does not stop the function, which is why the empty list is handled next.
    EXPECT_EQ(Driver::calls().size(), 1u);
    if (Driver::calls().empty()) {
      return {};
    }
    EXPECT_EQ(Driver::calls().back().first, command);
    // Data that is not JSON becomes a null value, which then fails the caller's comparison instead
    // of ending the test here.
    return platform::parseJson(Driver::calls().back().second).value_or(platform::Json());
  }
};

TEST_F(CloudCollectionWindowsTest, DownloadShowsTheCountAndPictureOfItsKind) {
  struct Case {
    const char* extra;
    const char* label;  // empty: none
    const char* picture;
  };
  // The number in the label is the count of spaces in the url plus one: "a b c" gives 3, "a  b"
  // with two spaces also gives 3, and an empty url gives 1. A missing type is treated as type 0.
  // Types 3, 5 and 42 and broken JSON show neither label nor picture.
  for (const Case& c :
       {Case{R"({"type":0,"url":"a b c"})", "3 张图片", "cloud_collection_picture.png"},
        Case{R"({"type":1,"url":"magnet:?x"})", "1 个云下载", "cloud_collection_download.png"},
        Case{R"({"type":7,"url":"a  b"})", "3 个云下载", "cloud_collection_download.png"},
        Case{R"({"type":2,"url":""})", "1 个视频", "cloud_collection_vedio.png"},
        Case{R"({"url":"a b"})", "2 张图片", "cloud_collection_picture.png"},
        Case{R"({"type":5,"url":"a b"})", "", ""}, Case{R"({"type":3,"url":"a"})", "", ""},
        Case{R"({"type":42,"url":"a"})", "", ""}, Case{"{", "", ""}}) {
    showDownload(c.extra);
    ASSERT_TRUE(download()->isVisible()) << c.extra;
    Texts texts = Driver::texts(download());
    const Texts expected =
        *c.label ? Texts{"云收藏", c.label, "保存到:"} : Texts{"云收藏", "保存到:"};
    // The label of the backup box is not under test here, so it is taken out before the exact
    // comparison.
    texts.erase(std::remove(texts.begin(), texts.end(), "备份到Zelk生活"), texts.end());
    EXPECT_EQ(texts, expected) << c.extra;
    EXPECT_EQ(picture(download()), c.picture) << c.extra;
    download()->close();
  }
  // Closing does not destroy the window, so its size can still be read after the loop.
  EXPECT_EQ(ui::windowFrame(download()).size(), QSizeF(540, 328));
}

TEST_F(CloudCollectionWindowsTest, DownloadReportsTheChoiceAsJson) {
  struct Case {
    bool signed_in;
    const char* extra;
    bool toggle;  // the user clicks the backup check box
    platform::Json sent;
  };
  // Cases two and three click the box: 0 becomes true and 1 becomes false. A missing path goes out
  // as an empty string. In the last case each value has the wrong type, and the defaults 0, "",
  // false and "" go out instead.
  const Case cases[] = {
      {true,
       R"({"type":0,"url":"https://p.example/1.jpg https://p.example/2.jpg",)"
       R"("auto_upload":true,"path":"/home/u/Pictures"})",
       false,
       {{"type", 0},
        {"url", "https://p.example/1.jpg https://p.example/2.jpg"},
        {"auto_upload", true},
        {"path", "/home/u/Pictures"}}},
      {true,
       R"({"type":1,"url":"magnet:?xt=1","auto_upload":0,"path":"/tmp"})",
       true,
       {{"type", 1}, {"url", "magnet:?xt=1"}, {"auto_upload", true}, {"path", "/tmp"}}},
      {true,
       R"({"type":2,"url":"v","auto_upload":1})",
       true,
       {{"type", 2}, {"url", "v"}, {"auto_upload", false}, {"path", ""}}},
      // Signed out: the box cannot be changed and its state goes out as given.
      {false,
       R"({"type":7,"url":"l","auto_upload":true,"path":"/d"})",
       true,
       {{"type", 7}, {"url", "l"}, {"auto_upload", true}, {"path", "/d"}}},
      {false,
       R"({"type":"0","url":5,"auto_upload":"yes","path":null})",
       true,
       {{"type", 0}, {"url", ""}, {"auto_upload", false}, {"path", ""}}},
  };
  for (const Case& c : cases) {
    // Set before the window is shown, because the box is expected to be enabled or disabled from
    // the start.
    Controller::getInstance().set_islogined_(c.signed_in);
    showDownload(c.extra);
    EXPECT_EQ(backup()->isEnabled(), c.signed_in) << c.extra;
    if (c.toggle) {
      // With the user signed out the box is disabled, and this click must change nothing.
      Driver::click(download(), QString::fromUtf8("备份到Zelk生活"));
    }
    Driver::click(download(), QString::fromUtf8("下载"));
    // Compares the whole object, so an extra or missing key fails as well.
    EXPECT_EQ(lastCallJson(50), c.sent) << c.extra;
    EXPECT_FALSE(download()->isVisible()) << c.extra;
    // lastCallJson expects a single call, so each case starts with an empty list.
    Driver::calls().clear();
  }
}

TEST_F(CloudCollectionWindowsTest, TheFolderButtonChoosesWhereTheDownloadGoes) {
  const QString folder = QDir(QString::fromStdString(testing::TempDir())).filePath("chosen");
  // mkpath also succeeds when the folder is left over from an earlier run.
  ASSERT_TRUE(QDir().mkpath(folder));
  showDownload(R"({"type":0,"url":"a","path":"/nowhere"})");
  const FolderChooser& chooser =
      manager().downloadController()->view()->savePathRow()->folderChooser();

  // Cancelled: the path stays.
  Driver::click(download(), "new_download_open_folder.png");
  ASSERT_NE(chooser.dialog(), nullptr);
  EXPECT_EQ(chooser.dialog()->windowTitle().toStdString(), "选择要保存的路径");
  // Stands for the user cancelling the dialog.
  chooser.dialog()->reject();
  EXPECT_TRUE(Driver::shows(download(), "/nowhere"));

  // The chooser has to open again after it was cancelled.
  Driver::click(download(), "new_download_open_folder.png");
  ASSERT_NE(chooser.dialog(), nullptr);
  chooser.dialog()->setDirectory(folder);
  // QFileDialog::accept is protected, while QDialog::accept is public and virtual, so the cast
  // makes the call possible and still runs the file dialog's version.
  static_cast<QDialog*>(chooser.dialog())->accept();  // as the chooser's own button does
  EXPECT_TRUE(Driver::shows(download(), folder.toStdString()));
  Driver::click(download(), QString::fromUtf8("下载"));
  // The chosen folder must replace "/nowhere" in the data sent too, not just in the text
  // displayed.
  EXPECT_EQ(lastCallJson(50)["path"], folder.toStdString());
}

TEST_F(CloudCollectionWindowsTest, DownloadClosesWithoutACommandOnCancelCloseAndEscape) {
  for (const char* how : {"取消", "close_dialog.png", "Escape"}) {
    showDownload(R"({"type":0,"url":"a"})");
    // Compared as a std::string, since comparing the two pointers would not compare the text.
    if (std::string(how) == "Escape") {
      // The window is made active first so that it can receive the key.
      download()->activateWindow();
      ui::test::EventGenerator(download()).pressAndReleaseKey(Qt::Key_Escape);
    } else {
      Driver::click(download(), QString::fromUtf8(how));
    }
    EXPECT_FALSE(download()->isVisible()) << how;
  }
  // The list is not cleared inside the loop, so this covers all three ways of closing.
  EXPECT_TRUE(Driver::calls().empty());
}

TEST_F(CloudCollectionWindowsTest, UploadTipShowsWhatIsSavedUntilTheHostClosesIt) {
  struct Case {
    const char* extra;
    const char* tip;
    const char* picture;
  };
  // The order matters: the tip is not closed between cases, and the last two expect what type 6
  // left behind. Type 9 lies past the last known kind, and JSON without a type must not select one
  // either.
  for (const Case& c :
       {Case{R"({"type":0})", "正在添加图片...", "cloud_collection_picture.png"},
        Case{R"({"type":1})", "正在添加音频...", "cloud_collection_audio.png"},
        Case{R"({"type":2})", "正在添加视频...", "cloud_collection_vedio.png"},
        Case{R"({"type":3})", "正在保存整页截屏...", "cloud_collection_web_page_pic.png"},
        Case{R"({"type":4})", "正在保存资讯...", "cloud_collection_news.png"},
        Case{R"({"type":5})", "正备份至Zelk生活...", "cloud_collection_bookmark.png"},
        Case{R"({"type":6})", "正在添加图片...", "cloud_collection_web_page_pic.png"},
        // Other kinds keep what the tip showed last.
        Case{R"({"type":9})", "正在添加图片...", "cloud_collection_web_page_pic.png"},
        Case{R"({})", "正在添加图片...", "cloud_collection_web_page_pic.png"}}) {
    showUpload(c.extra);
    ASSERT_TRUE(upload()->isVisible()) << c.extra;
    expectTopRightOnAnchor(upload());
    EXPECT_EQ(Driver::texts(upload()), Texts{c.tip}) << c.extra;
    EXPECT_EQ(picture(upload()), c.picture) << c.extra;
  }
  EXPECT_EQ(ui::windowFrame(upload()).size(), QSizeF(250, 70));
  // The tip has stayed open through all the cases; this is the host's request to close it.
  manager().closeUploadWnd();
  EXPECT_FALSE(upload()->isVisible());
  // A second close request finds nothing to close.
  manager().closeUploadWnd();
  // Neither showing the tip nor closing it sends the host a command.
  EXPECT_TRUE(Driver::calls().empty());
}

TEST_F(CloudCollectionWindowsTest, ResultTipTellsTheOutcome) {
  struct Case {
    const char* extra;
    const char* tip;
    const char* picture;
    bool link;
  };
  // Type 1 speaks of saving, while type 0 speaks of backing up or of adding, depending on
  // cloud_type. The error code must match as a whole: "40100001" gives the text about trying too
  // often, but "401000010", one digit longer, gives the plain failure. A numeric 1 counts as
  // success. Type 2 has no text, yet still gets the success picture and the link.
  for (const Case& c : {
           Case{R"({"type":1,"is_success":true})", "保存成功！",
                "cloud_collection_success_small.png", true},
           Case{R"({"type":1,"is_success":false,"cloud_type":0})", "保存失败！",
                "cloud_collection_error_small.png", false},
           Case{R"({"type":0,"is_success":1})", "备份成功！", "cloud_collection_success_small.png",
                true},
           Case{R"({"type":0,"is_success":true,"cloud_type":2})", "添加成功！",
                "cloud_collection_success_small.png", true},
           Case{R"({"type":0,"is_success":false,"error_code":"40100001"})", "操作频繁，稍后再试",
                "bookmark_backup_error.png", false},
           Case{R"({"type":0,"is_success":false,"cloud_type":1,"error_code":"40100001"})",
                "操作频繁，稍后再试", "cloud_collection_error_small.png", false},
           Case{R"({"type":0,"is_success":false,"error_code":"401000010"})", "备份失败！",
                "bookmark_backup_error.png", false},
           Case{R"({"type":0,"is_success":false,"cloud_type":3})", "添加失败！",
                "cloud_collection_error_small.png", false},
           Case{R"({"type":2,"is_success":true})", "", "cloud_collection_success_small.png", true},
       }) {
    showResult(c.extra);
    ASSERT_TRUE(result()->isVisible()) << c.extra;
    expectTopRightOnAnchor(result());
    // Built in the order the window lists its texts, tip before link. The link goes with success
    // only.
    Texts expected;
    if (*c.tip) {
      expected.push_back(c.tip);
    }
    if (c.link) {
      expected.push_back("点击查看");
    }
    EXPECT_EQ(Driver::texts(result()), expected) << c.extra;
    EXPECT_EQ(picture(result()), c.picture) << c.extra;
  }
}

TEST_F(CloudCollectionWindowsTest, ResultLinkReportsTheTargetAndCloses) {
  showResult(R"({"type":0,"cloud_type":2,"is_success":true,"look_target":"https://c.example/x"})");
  Driver::click(result(), QString::fromUtf8("点击查看"));
  // look_target comes back under the key url, next to the type and cloud_type it was shown with.
  EXPECT_EQ(lastCallJson(53),
            (platform::Json{{"type", 0}, {"url", "https://c.example/x"}, {"cloud_type", 2}}));
  EXPECT_FALSE(result()->isVisible());
  // Without this the second check would find two calls and fail.
  Driver::calls().clear();

  showResult(R"({"is_success":true})");
  Driver::click(result(), QString::fromUtf8("点击查看"));
  // Keys missing from the request go out with defaults: type 0, an empty url and cloud_type 5.
  EXPECT_EQ(lastCallJson(53), (platform::Json{{"type", 0}, {"url", ""}, {"cloud_type", 5}}));
}

TEST_F(CloudCollectionWindowsTest, ResultTipClosesItselfOnceThePointerIsAway) {
  showResult(R"({"type":0,"is_success":true})");
  CloudCollectionResultView* view = manager().resultController()->view();
  // Showing the tip must already have started the timer.
  EXPECT_TRUE(view->isCloseTimerPending());
  EXPECT_DOUBLE_EQ(view->delayTime(), 6.0);
  // Called directly so that the test need not wait out the delay.
  view->runAutoCloseEvent();
  EXPECT_FALSE(result()->isVisible());
  // A timer still pending could close the tip too early when it is next shown.
  EXPECT_FALSE(view->isCloseTimerPending());
  EXPECT_TRUE(Driver::calls().empty());
}

TEST_F(CloudCollectionWindowsTest, TextsThatAreNotJsonAreLogged) {
  // The three helpers share one signature, so their addresses fit in one list and a single loop
  // covers the three windows.
  for (const auto& show :
       {&CloudCollectionWindowsTest::showDownload, &CloudCollectionWindowsTest::showUpload,
        &CloudCollectionWindowsTest::showResult}) {
    // Renewed for each window, because they are all expected to log the same text and an earlier
    // line would hide a missing one.
    platform::LogCapture log;
    show("not json");
    EXPECT_TRUE(log.contains("[cloudCollectionDownload] parse data(not json) failed!"));
  }
}

}  // namespace
}  // namespace trellis
