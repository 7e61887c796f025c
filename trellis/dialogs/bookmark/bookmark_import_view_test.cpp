/*
 * Drives the import dialog through the manager and checks what it shows and which commands the
 * host callback records. The manager and its dialog outlive a single test, so the fixture closes
 * the window and clears the recorded calls after each one. Browser lists arrive either through the
 * controller's message path, which needs the main loop to run, or straight through the manager,
 * which lays out the buttons before returning.
 */
#include "trellis/dialogs/bookmark/bookmark_import_view.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/base/log_capture.h"
#include "trellis/core/controller.h"
#include "trellis/dialogs/bookmark/bookmark_import_button.h"
#include "trellis/dialogs/bookmark/bookmark_manager.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"

namespace trellis {
namespace {

using test::BrowserDialogDriver;
using Calls = BrowserDialogDriver::Calls;

class BookmarkImportViewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { BrowserDialogDriver::useBundle(); }
  void TearDown() override {
    // window() is null until a first show has created the controller, so the check covers a test
    // that never opened the dialog.
    if (window() && window()->isVisible()) {
      window()->close();
    }
    BrowserDialogDriver::calls().clear();
  }

  static void show() {
    BookmarkManager::getInstance().showBookmarkImportWnd(WndParam{}, "",
                                                         &BrowserDialogDriver::record, nullptr);
  }
  static QWidget* window() {
    BookmarkImportWndController* controller = BookmarkManager::getInstance().controller();
    return controller ? controller->dialogWindow() : nullptr;
  }
  // Needs an earlier show(): unlike window(), it does not check for a missing controller.
  static BookmarkImportView* view() { return BookmarkManager::getInstance().controller()->view(); }

  // Key and frame are compared together, so a right set of sources in the wrong slots still fails.
  struct Placed {
    std::string key;
    QRectF frame;
    bool operator==(const Placed&) const = default;
  };
  static std::vector<Placed> placed() {
    std::vector<Placed> found;
    for (BookmarkImportButton* button : view()->buttons()) {
      found.push_back({button->model(), button->frame()});
    }
    return found;
  }
  // A tile's expected frame: 108 × 130, the button's fixed size, from its lower left corner.
  static QRectF slot(double x, double y) { return QRectF(x, y, 108, 130); }
};

TEST_F(BookmarkImportViewTest, EveryShowAsksForTheListAndShowsNoButtonBeforeIt) {
  show();
  ASSERT_TRUE(window()->isVisible());
  EXPECT_EQ(window()->windowTitle().toStdString(), "导入书签");
  EXPECT_TRUE(BrowserDialogDriver::shows(window(), "导入书签"));
  EXPECT_TRUE(view()->buttons().empty());
  // Showing an open dialog again must repeat the request, hence two 57 entries below.
  show();
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{57, ""}, {57, ""}}));
}

TEST_F(BookmarkImportViewTest, HostListLaysOutTheButtons) {
  show();
  struct Case {
    const char* list;
    std::vector<Placed> placed;
  };
  // The cases share one open dialog, so each also checks that the previous buttons were removed.
  // With six sources, firefox is the fifth and starts the second row at (56, 20).
  for (const Case& c : {
           Case{"safari chrome",
                {{"html", slot(56, 152)}, {"safari", slot(184, 152)}, {"chrome", slot(312, 152)}}},
           Case{"local safari chrome firefox qq",
                {{"local", slot(56, 152)},
                 {"html", slot(184, 152)},
                 {"safari", slot(312, 152)},
                 {"chrome", slot(440, 152)},
                 {"firefox", slot(56, 20)},
                 {"qq", slot(184, 20)}}},
           Case{"", {{"html", slot(56, 152)}}},
           Case{"opera edge", {{"html", slot(56, 152)}}},
       }) {
    // A new capture for each case keeps the previous case's log line from ending the wait early.
    platform::LogCapture log;
    // The host's message reaches the dialog on the main thread.
    Controller::getInstance().onReceiveBrowserMsg(0, c.list);
    // The handler logs on entry and builds the buttons in the same main-thread call, so they are
    // in place once the wait returns.
    EXPECT_TRUE(platform::runMainLoopUntil(
        [&] { return log.contains("[BookmarkImport]onBrowserListLoaded browsers is"); }, 5000));
    EXPECT_EQ(placed(), c.placed) << c.list;
  }
}

TEST_F(BookmarkImportViewTest, ButtonsShowTheirTitlesAndPictures) {
  show();
  // This list covers both picture kinds: local uses a whole image, while html and qq are cells cut
  // from the strip.
  BookmarkManager::getInstance().onBrowserListLoaded("local qq");
  for (const char* title : {"登录前的书签", "HTML", "QQ浏览器"}) {
    auto* button = dynamic_cast<BookmarkImportButton*>(
        BrowserDialogDriver::control(window(), QString::fromUtf8(title)));
    ASSERT_NE(button, nullptr) << title;
    EXPECT_FALSE(button->image().isNull()) << title;
    // The size is compared in points, so the check holds at any device pixel ratio.
    EXPECT_EQ(button->image().deviceIndependentSize(), QSizeF(60, 60)) << title;
  }
}

TEST_F(BookmarkImportViewTest, ClickingASourceSendsItsKeyAndCloses) {
  show();
  BookmarkManager::getInstance().onBrowserListLoaded("safari qq");
  BrowserDialogDriver::click(window(), QString::fromUtf8("QQ浏览器"));
  EXPECT_FALSE(window()->isVisible());
  // The order matters: 57 comes from the show and 56 from the click, with nothing sent by the
  // close.
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{57, ""}, {56, "qq"}}));

  show();
  BookmarkManager::getInstance().onBrowserListLoaded("");
  BrowserDialogDriver::click(window(), "HTML");
  // The record still holds the first round's calls, so just the last entry is compared.
  EXPECT_EQ(BrowserDialogDriver::calls().back(), (std::pair<int, std::string>{56, "html"}));
}

TEST_F(BookmarkImportViewTest, CloseButtonSendsNothing) {
  show();
  BrowserDialogDriver::click(window(), "close_dialog.png");
  EXPECT_FALSE(window()->isVisible());
  // The single 57 is from the show; closing without a choice adds no 56.
  EXPECT_EQ(BrowserDialogDriver::calls(), (Calls{{57, ""}}));
}

// The tile darkens with the pointer state; the picture sits 24 points in from the top left.
TEST_F(BookmarkImportViewTest, ButtonDrawsItsStates) {
  show();
  BookmarkManager::getInstance().onBrowserListLoaded("chrome");
  auto* button =
      dynamic_cast<BookmarkImportButton*>(BrowserDialogDriver::control(window(), "Chrome"));
  ASSERT_NE(button, nullptr);
  struct Case {
    int32_t state;
    QColor fill;
  };
  for (const Case& c : {Case{0, QColor(255, 255, 255)}, Case{1, QColor(238, 238, 238)},
                        Case{2, QColor(218, 218, 218)}}) {
    // Setting the state directly makes the drawing independent of where the real pointer is.
    button->setButtonState(c.state);
    QImage image(button->size(), QImage::Format_ARGB32);
    // Starting from transparent pixels lets the corner check tell an unpainted pixel from a white
    // one.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which could otherwise fill the corners
    // outside the rounded tile.
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // (5, 5) is inside the tile but outside the picture, which starts at 24, so it shows the bare
    // fill.
    EXPECT_EQ(image.pixelColor(5, 5), c.fill) << c.state;
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "outside the rounded tile";
    // The middle of the picture is the blue centre of the Chrome cell.
    const QColor centre = image.pixelColor(24 + 30, 24 + 30);
    EXPECT_GT(centre.blue(), 200) << c.state;
    EXPECT_LT(centre.red(), 120) << c.state;
  }
}

}  // namespace
}  // namespace trellis
