/*
 * Checks the version texts directly, then drives the about window through VersionWindows: set a
 * browser version, show the window, find controls by what they display, click them. Results are
 * read from window visibility and from the calls recorded by HostCalls. These helpers are static
 * and shared between tests, so the fixture resets them after each one.
 */
#include "trellis/update/about_view.h"

#include <gtest/gtest.h>

#include "trellis/update/test_support/version_windows.h"

namespace trellis {
namespace {

using test::HostCalls;
using test::VersionWindows;

TEST(AboutViewVersionTest, BigVersionIsTheFirstTwoParts) {
  struct Case {
    const char* version;
    const char* big;
  };
  // Covers more than two parts, exactly two, one, none, and an empty second part, which keeps its
  // dot.
  for (const Case& c : {Case{"125.0.6422.61", "125.0"}, Case{"125.3", "125.3"}, Case{"125", "125"},
                        Case{"", ""}, Case{"1..2", "1."}}) {
    EXPECT_EQ(AboutView::getBigVersion(c.version).toStdString(), c.big) << c.version;
  }
  EXPECT_EQ(AboutView::getFullVersion("125.0.6422.61").toStdString(), "版本：125.0.6422.61");
  EXPECT_EQ(AboutView::getFullVersion("").toStdString(), "版本：");
}

class AboutViewTest : public testing::Test {
 protected:
  // Puts the default browser version back, so one set by a test doesn't leak into the next.
  void TearDown() override {
    VersionWindows::reset();
    VersionWindows::useBrowserVersion(test::kBrowserVersion);
  }
  // Looked up anew on each call, so no test holds a window pointer across a reset.
  static QWidget* about() { return VersionWindows::aboutWindow(); }
};

TEST_F(AboutViewTest, ShowsTheRunningVersion) {
  struct Case {
    const char* version;
    const char* big;
    const char* full;
  };
  for (const Case& c :
       {Case{"125.0.6422.61", "125.0", "版本：125.0.6422.61"}, Case{"125", "125", "版本：125"}}) {
    // The version is set before the window is shown, because the view reads it while handling the
    // request.
    VersionWindows::useBrowserVersion(c.version);
    VersionWindows::show(R"({"has_new_version":false})");
    ASSERT_TRUE(VersionWindows::isVisible(about()));
    EXPECT_EQ(about()->windowTitle().toStdString(), "关于");
    EXPECT_TRUE(VersionWindows::shows(about(), c.big)) << c.version;
    EXPECT_TRUE(VersionWindows::shows(about(), c.full)) << c.version;
    VersionWindows::reset();
  }
}

// The row "版本：…", "进入官网", "在线帮助" is centred with 8-point gaps whatever the version's
// length.
TEST_F(AboutViewTest, VersionRowIsCentred) {
  VersionWindows::useBrowserVersion("125.0.6422.61");
  VersionWindows::show("");
  auto* full = dynamic_cast<ui::View*>(VersionWindows::control(about(), "版本：125.0.6422.61"));
  auto* help = dynamic_cast<ui::View*>(VersionWindows::control(about(), "在线帮助"));
  auto* site = dynamic_cast<ui::View*>(VersionWindows::control(about(), "进入官网"));
  // A control that isn't found, or isn't a ui::View, gives null and ends the test before its frame
  // is read.
  ASSERT_TRUE(full && help && site);
  // Equal margins mean a centred row: if it started at 119, it would have to end at 538 - 119 =
  // 419.
  EXPECT_DOUBLE_EQ(full->frame().left(), AboutView::kLayout.width - help->frame().right());
  EXPECT_DOUBLE_EQ(site->frame().left() - full->frame().right(), 8);
  EXPECT_DOUBLE_EQ(help->frame().left() - site->frame().right(), 8);
}

TEST_F(AboutViewTest, VersionsCanBeSelectedAndCopied) {
  VersionWindows::useBrowserVersion("125.0.6422.61");
  VersionWindows::show("");
  for (const char* version : {"125.0", "版本：125.0.6422.61"}) {
    // The copied text must equal the whole label, prefix included, and selecting it must leave the
    // window open, unlike a click on a link.
    EXPECT_EQ(VersionWindows::copyFrom(about(), version), version);
    EXPECT_TRUE(VersionWindows::isVisible(about()));
  }
}

TEST_F(AboutViewTest, CheckForUpdatesOpensTheUpdateWindow) {
  VersionWindows::show("{}");
  VersionWindows::click(about(), "检查更新");
  EXPECT_FALSE(VersionWindows::isVisible(about()));
  EXPECT_TRUE(VersionWindows::isVisible(VersionWindows::updateWindow()));
  EXPECT_EQ(VersionWindows::updateView()->type(), 3);
  // Comparing the whole list also proves that the click caused no other host call.
  EXPECT_EQ(HostCalls::calls(), (std::vector<std::pair<int, std::string>>{{32, "1"}}));
}

TEST_F(AboutViewTest, LinksAskTheHostAndClose) {
  VersionWindows::show("{}");
  VersionWindows::click(about(), "进入官网");
  EXPECT_FALSE(VersionWindows::isVisible(about()));
  // The first link closed the window, so it is shown again; the recorded calls add up and are
  // compared in click order at the end.
  VersionWindows::show("{}");
  VersionWindows::click(about(), "在线帮助");
  EXPECT_FALSE(VersionWindows::isVisible(about()));
  EXPECT_EQ(HostCalls::calls(), (std::vector<std::pair<int, std::string>>{{32, "2"}, {32, "3"}}));
}

TEST_F(AboutViewTest, EscapeAndTheCloseButtonClose) {
  VersionWindows::show("{}");
  VersionWindows::pressEscape(about());
  EXPECT_FALSE(VersionWindows::isVisible(about()));
  VersionWindows::show("{}");
  // The close button has no caption, so it is found by its image name.
  VersionWindows::click(about(), "close_button_normal.png");
  EXPECT_FALSE(VersionWindows::isVisible(about()));
  // Merely closing the window must send nothing to the host.
  EXPECT_TRUE(HostCalls::calls().empty());
}

}  // namespace
}  // namespace trellis
