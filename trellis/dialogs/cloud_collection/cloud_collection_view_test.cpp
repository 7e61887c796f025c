/*
 * Drives the collection bubble through its manager as the host would and checks its height, its
 * visible rows and the commands it sends. The manager is a singleton and the driver records calls
 * in one shared list, so both outlive a single test. TearDown therefore closes the bubble and
 * empties the list. Most tests open the bubble with showPage, feed it with counts and then read
 * the window frame or the recorded calls.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/base/log_capture.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/window_geometry.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_bubble.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_button.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_controller.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_manager.h"
#include "trellis/dialogs/test_support/browser_dialog_driver.h"

namespace trellis {
namespace {

using Driver = test::BrowserDialogDriver;
using Calls = std::vector<std::pair<int, std::string>>;

constexpr const char* kPage = "https://news.example/today";
// The host's point: the bubble's top-right corner.
const QPointF kAnchor(700, 800);

class CloudCollectionBubbleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { Driver::useBundle(); }
  void TearDown() override {
    // There is no bubble yet if the test did not show one, hence the check.
    if (QWidget* wnd = bubble()) {
      wnd->close();
    }
    // Calls left in the list would break the exact comparisons of the next test.
    Driver::calls().clear();
  }

  static void show(const std::string& extra_param) {
    WndParam param{};
    param.x = static_cast<int64_t>(kAnchor.x());
    param.y = static_cast<int64_t>(kAnchor.y());
    CloudCollectionManager::getInstance().showWnd(param, extra_param, &Driver::record, nullptr);
  }
  // Joins the address into the JSON unescaped, which works because kPage holds no quotes or
  // backslashes.
  static void showPage() { show(std::string(R"({"url":")") + kPage + R"(","custom_name":"n"})"); }
  static void counts(const std::string& url,
                     int pic,
                     int video,
                     int audio,
                     int custom,
                     int magnet) {
    CloudCollectionManager::getInstance().updateCloudCollectionData(
        url, CloudCollectionCounts{pic, video, audio, custom, magnet});
  }
  static CloudCollectionBubble* bubble() {
    CloudCollectionController* controller =
        CloudCollectionManager::getInstance().mainWndController();
    return controller ? controller->bubble() : nullptr;
  }
  static CloudCollectionButton* item(const char* title) {
    // Gives null when the control with this title is of another type.
    return dynamic_cast<CloudCollectionButton*>(
        Driver::control(bubble(), QString::fromUtf8(title)));
  }
  // Titles of the visible kinds from the top of the list down.
  static std::vector<std::string> shownKinds() {
    std::vector<std::pair<double, std::string>> found;
    for (auto* button : bubble()->findChildren<CloudCollectionButton*>()) {
      // Hidden kinds remain children of the bubble, so they have to be filtered out here.
      if (button->isVisibleTo(bubble())) {
        // y grows upwards, so negating it makes the ascending sort put the highest row first: rows
        // at 180, 120, 60 and 0 sort as -180, -120, -60 and 0.
        found.emplace_back(-button->frame().y(), button->title().toStdString());
      }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> titles;
    for (const auto& [y, title] : found) {
      titles.push_back(title);
    }
    return titles;
  }
  static QRectF frame() { return ui::windowFrame(bubble()); }
  static void expectTopRightOnAnchor() {
    EXPECT_DOUBLE_EQ(frame().right(), kAnchor.x());
    EXPECT_DOUBLE_EQ(frame().bottom(), kAnchor.y());  // bottom() of a y-up rectangle is its top
  }
};

TEST_F(CloudCollectionBubbleTest, OpensWithTheAlwaysShownKindsAndAsksForCounts) {
  showPage();
  ASSERT_TRUE(bubble() && bubble()->isVisible());
  // Four rows of 60, the title band of 40 and the bottom band of 60.
  EXPECT_DOUBLE_EQ(frame().height(), 340);
  EXPECT_DOUBLE_EQ(frame().width(), 220);
  expectTopRightOnAnchor();
  EXPECT_EQ(shownKinds(), (std::vector<std::string>{"资讯", "云下载", "整页截屏", "区域截图"}));
  EXPECT_TRUE(Driver::shows(bubble(), "把以下内容收藏到云端"));
  EXPECT_NE(Driver::control(bubble(), QString::fromUtf8("查看我的云收藏")), nullptr);
  // Exactly one call is expected on opening: command 49, with no data.
  EXPECT_EQ(Driver::calls(), (Calls{{49, ""}}));
}

TEST_F(CloudCollectionBubbleTest, CountsOfThePageShowTheirKindsWithBadges) {
  showPage();
  counts(kPage, 3, 0, 12, 5, 0);
  // Pictures and audio add a row each: 340 + 2 × 60. The zero for videos and the custom count of 5
  // add none.
  EXPECT_DOUBLE_EQ(frame().height(), 460);
  expectTopRightOnAnchor();
  EXPECT_EQ(shownKinds(),
            (std::vector<std::string>{"资讯", "图片", "音频", "云下载", "整页截屏", "区域截图"}));
  EXPECT_EQ(item("图片")->count(), 3);
  EXPECT_EQ(item("音频")->count(), 12);
  EXPECT_EQ(item("云下载")->count(), 0);
  // Two digits need the wider badge.
  EXPECT_EQ(CloudCollectionButton::badgeWidth(12), 30);
  EXPECT_EQ(CloudCollectionButton::badgeWidth(3), 20);

  // Every kind found: three more rows; none found: back to the first height, same corner.
  counts(kPage, 1, 2, 3, 0, 150);
  // 340 + 3 × 60. The 150 links add no row, because their kind is already in the list.
  EXPECT_DOUBLE_EQ(frame().height(), 520);
  expectTopRightOnAnchor();
  counts(kPage, 0, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(frame().height(), 340);
  expectTopRightOnAnchor();
}

TEST_F(CloudCollectionBubbleTest, BadgeTexts) {
  struct Case {
    int count;
    const char* text;
  };
  // Covers both sides of each limit: zero has no text, 99 is the highest number displayed, and a
  // negative count keeps its sign.
  for (const Case& c : {Case{0, ""}, Case{1, "1"}, Case{9, "9"}, Case{10, "10"}, Case{99, "99"},
                        Case{150, "99"}, Case{-3, "-3"}}) {
    EXPECT_EQ(CloudCollectionButton::badgeText(c.count).toStdString(), c.text) << c.count;
  }
  // A negative count of the link kind gets the narrow badge.
  EXPECT_EQ(CloudCollectionButton::badgeWidth(-30), 20);
}

TEST_F(CloudCollectionBubbleTest, UnchangedCountsDoNotResize) {
  showPage();
  counts(kPage, 3, 0, 12, 5, 0);
  // Taken after the first counts, so the comparison covers only the two repeated updates.
  const QRectF before = frame();
  counts(kPage, 3, 0, 12, 5, 0);
  counts(kPage, 3, 0, 12, 7, 0);  // only the custom count differs, and it is not shown
  EXPECT_EQ(frame(), before);
  EXPECT_EQ(item("图片")->count(), 3);
}

TEST_F(CloudCollectionBubbleTest, AnotherPagesCountsAreIgnored) {
  showPage();
  counts("https://news.example/other", 3, 4, 5, 0, 6);
  // An empty address does not match either while the bubble shows a real page.
  counts("", 3, 4, 5, 0, 6);
  EXPECT_DOUBLE_EQ(frame().height(), 340);
  EXPECT_EQ(item("云下载")->count(), 0);
}

TEST_F(CloudCollectionBubbleTest, NegativeCountsHideTheMediaKindsWithoutLeavingRoom) {
  showPage();
  counts(kPage, -1, -2, 4, 0, -5);
  // Only audio, with a count of 4, adds a row: 340 + 60.
  EXPECT_DOUBLE_EQ(frame().height(), 400);
  EXPECT_EQ(shownKinds(),
            (std::vector<std::string>{"资讯", "音频", "云下载", "整页截屏", "区域截图"}));
  // The link kind is listed whatever its count is, so the negative number is stored and the row
  // stays.
  EXPECT_EQ(item("云下载")->count(), -5);
}

TEST_F(CloudCollectionBubbleTest, BadExtraParamStillShowsTheBubble) {
  // Nothing at all, broken JSON, JSON that is not an object, and an address of the wrong type:
  // each must leave the address empty.
  for (const char* extra : {"", "{", "[1,2]", R"({"url":7})"}) {
    show(extra);
    ASSERT_TRUE(bubble()->isVisible()) << extra;
    EXPECT_DOUBLE_EQ(frame().height(), 340) << extra;
    EXPECT_EQ(bubble()->view()->url(), "") << extra;
    // The host is asked for counts even when the text could not be read.
    EXPECT_EQ(Driver::calls(), (Calls{{49, ""}})) << extra;
    Driver::calls().clear();
    // Only the empty address matches now.
    counts("", 2, 0, 0, 0, 0);
    // The two pictures add one row to the 340.
    EXPECT_DOUBLE_EQ(frame().height(), 400) << extra;
    bubble()->close();
  }
}

TEST_F(CloudCollectionBubbleTest, BadExtraParamsAreLogged) {
  struct Case {
    const char* extra;
    const char* log;
  };
  for (const Case& c : {Case{"", "data length is 0!"}, Case{"{", "failed"},
                        Case{R"({"url":"u","custom_name":"c"})", "url_ = u, custom_name_ = c"}}) {
    // A new capture for each case, so that a line logged by an earlier case cannot satisfy this
    // one.
    platform::LogCapture log;
    show(c.extra);
    EXPECT_TRUE(log.contains(c.log)) << c.extra;
  }
}

TEST_F(CloudCollectionBubbleTest, EveryShowStartsWithoutTheCountsOfTheLast) {
  showPage();
  counts(kPage, 3, 0, 12, 0, 0);
  bubble()->close();
  showPage();
  // The three pictures and twelve audio files would have made it 460 had they been carried over.
  EXPECT_DOUBLE_EQ(frame().height(), 340);
  EXPECT_EQ(item("云下载")->count(), 0);
  expectTopRightOnAnchor();
}

TEST_F(CloudCollectionBubbleTest, EveryClickReportsItsCommandAndCloses) {
  struct Case {
    const char* title;
    int command;
    std::string data;
  };
  // Only the article and the cloud download send the page's address; the other commands carry no
  // data.
  for (const Case& c :
       {Case{"资讯", 42, kPage}, Case{"图片", 43, ""}, Case{"视频", 44, ""}, Case{"音频", 45, ""},
        Case{"整页截屏", 46, ""}, Case{"查看我的云收藏", 47, ""}, Case{"云下载", 48, kPage},
        Case{"区域截图", 74, ""}}) {
    showPage();
    // The picture, video and audio buttons are hidden without a count, so each gets one before the
    // click.
    counts(kPage, 1, 1, 1, 0, 0);
    // Drops the command 49 sent on opening, leaving just what the click causes.
    Driver::calls().clear();
    Driver::click(bubble(), QString::fromUtf8(c.title));
    EXPECT_EQ(Driver::calls(), (Calls{{c.command, c.data}})) << c.title;
    EXPECT_FALSE(bubble()->isVisible()) << c.title;
    Driver::calls().clear();
  }
}

TEST_F(CloudCollectionBubbleTest, HoveringAKindHighlightsIt) {
  showPage();
  // The window has to be on screen before mouse movements are generated for it.
  ASSERT_TRUE(ui::test::waitUntilExposed(*bubble()));
  ui::test::EventGenerator generator(bubble());
  CloudCollectionButton* info = item("资讯");
  generator.moveMouseTo(info->convertToWindow(info->bounds().center()));
  EXPECT_EQ(info->buttonState(), 1);
  CloudCollectionButton* capture = item("区域截图");
  generator.moveMouseTo(capture->convertToWindow(capture->bounds().center()));
  // Moving on to another kind must also end the highlight of the first.
  EXPECT_EQ(info->buttonState(), 0);
  EXPECT_EQ(capture->buttonState(), 1);
  generator.exitWindow();
  EXPECT_EQ(capture->buttonState(), 0);
}

// Also when the bubble is shown again and never had the focus.
TEST_F(CloudCollectionBubbleTest, AClickInAnotherWindowClosesWithoutACommand) {
  // Spans x 100 to 300, while the bubble spans 480 to 700, so the click cannot land on the bubble.
  ui::View other(QRectF(100, 100, 200, 200));
  other.show();
  showPage();
  // Closing and showing again covers the second opening of the same window.
  bubble()->close();
  showPage();
  // Removes the commands sent on opening, so the list must still be empty after the click outside.
  Driver::calls().clear();
  ui::test::EventGenerator generator(&other);
  generator.moveMouseTo(QPointF(100, 100));
  generator.clickLeftButton();
  EXPECT_FALSE(bubble()->isVisible());
  EXPECT_TRUE(Driver::calls().empty());
}

}  // namespace
}  // namespace trellis
