/*
 * Drives the shared panel as a user and the host would, and checks the commands sent, the texts
 * and frames shown and which windows are open. A panel test shows the panel with a JSON request,
 * points at or clicks a control found by its text or picture name, and then reads the recorded
 * host calls or the controls themselves. The fixture signs the host in beforehand and resets the
 * panel afterwards; tests that loop over cases reset between them as well. The last two tests
 * check the cutting of names without a panel, once with invented widths and once with the real
 * font.
 */
#include "trellis/userpanel/user_panel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <thread>

#include "platform/base/main_thread.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"
#include "trellis/base/resources.h"
#include "trellis/core/test_support/browser_init.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_image_view.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/custom_progress.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/operiate_button.h"
#include "trellis/ui/widgets/popup_menu_item.h"
#include "trellis/userpanel/test_support/user_panel_hands.h"
#include "trellis/userpanel/user_name_fitting.h"
#include "trellis/userpanel/user_panel_bookmark_menu.h"
#include "trellis/userpanel/user_panel_control_view.h"
#include "trellis/userpanel/user_panel_login_view.h"
#include "trellis/userpanel/user_panel_logout_view.h"
#include "trellis/userpanel/user_panel_operiate_view.h"
#include "trellis/userpanel/user_panel_system_view.h"
#include "trellis/userpanel/user_panel_tool_menu.h"
#include "trellis/userpanel/user_panel_view.h"

namespace trellis {
namespace {

using test::HostCalls;
using test::UserPanelHands;
using Calls = std::vector<std::pair<int, std::string>>;

class UserPanelTest : public testing::Test {
 protected:
  // The version is fixed because tests compare it as text and measure its width. The host is
  // signed in because a profile in the request alone does not bring up the signed-in header.
  void SetUp() override {
    test::initWithBrowserVersion(test::kPanelBrowserVersion);
    UserPanelHands::signIn(true);
  }
  // The sign-in is shared by the whole test program, so it is switched off again for whatever runs
  // next.
  void TearDown() override {
    UserPanelHands::reset();
    UserPanelHands::signIn(false);
  }

  static UserPanelView* view() { return UserPanel::getInstance().view(); }
};

// Walks through the entries one by one, each on a newly shown panel, because every click closes
// it.
TEST_F(UserPanelTest, EveryEntrySendsItsCommandAndClosesThePanel) {
  struct Case {
    const char* opener;  // the button whose hover menu holds the entry, or none
    const char* entry;
    int command;
  };
  for (const Case& c : {
           // Entries without a text are found by the file name of their picture. "125%" is the
           // zoom value that the signed-in request brings, so that case depends on the request.
           // Command 1 appears twice: the bookmark button and the managing item in its menu send
           // the same one.
           Case{nullptr, "书签", 1},
           Case{nullptr, "历史记录", 8},
           Case{nullptr, "清除痕迹", 9},
           Case{nullptr, "无痕", 10},
           Case{nullptr, "打印", 11},
           Case{nullptr, "扩展中心", 12},
           Case{nullptr, "外观", 13},
           Case{nullptr, "设置", 14},
           Case{"书签", "添加书签", 2},
           Case{"书签", "管理书签", 1},
           Case{"书签", "导入书签", 3},
           Case{"书签", "导入登录前的书签", 71},
           Case{"书签", "书签时光机", 4},
           Case{"书签", "总是显示", 5},
           Case{"书签", "总是隐藏", 6},
           Case{nullptr, "图片", 15},
           Case{nullptr, "文件", 16},
           Case{nullptr, "PDF", 17},
           Case{nullptr, "reduce.png", 18},
           Case{nullptr, "125%", 67},
           Case{nullptr, "plus.png", 19},
           Case{nullptr, "fullscreen.png", 23},
           Case{"工具", "查找", 24},
           Case{"工具", "查看源代码", 25},
           Case{"工具", "任务管理器", 26},
           Case{"工具", "开发者工具", 27},
           Case{"工具", "JavaScript控制台", 28},
           Case{nullptr, "模拟手机浏览该网页", 29},
           Case{nullptr, "问题反馈", 30},
           Case{nullptr, "设置为默认浏览器", 31},
           Case{nullptr, "关于Zelk浏览器", 32},
           Case{nullptr, "退出", 34},
           Case{nullptr, "vip_one_year.png", 35},
           Case{nullptr, "user_head_default.png", 36},
           Case{nullptr, "version_copy_grey.png", 77},
       }) {
    SCOPED_TRACE(c.entry);
    UserPanelHands::show(test::signedInRequest());
    ASSERT_TRUE(UserPanelHands::isOpen());
    if (c.opener) {
      // Pointing at the button opens its hover menu, which has to be open before an entry in it
      // can be clicked.
      UserPanelHands::pointAt(QString::fromUtf8(c.opener));
    }
    UserPanelHands::click(QString::fromUtf8(c.entry));
    // Comparing the whole list proves that the click sent one command, with an empty text beside
    // it, and nothing else.
    EXPECT_EQ(HostCalls::calls(), (Calls{{c.command, ""}}));
    EXPECT_FALSE(UserPanelHands::isOpen());
    // The menus are checked separately, since one could stay on the screen after the panel has
    // gone.
    EXPECT_FALSE(view()->controlView()->bookmarkMenu()->isVisible());
    EXPECT_FALSE(view()->operiateView()->toolMenu()->isVisible());
    UserPanelHands::reset();
  }
}

// Not part of the table above, because this button belongs to the signed-out header and the
// fixture signs the host in.
TEST_F(UserPanelTest, SignInButtonOfTheSignedOutHeaderSends33) {
  UserPanelHands::signIn(false);
  UserPanelHands::show("{}");
  UserPanelHands::click(QString::fromUtf8("登录Zelk浏览器"));
  EXPECT_EQ(HostCalls::calls(), (Calls{{33, ""}}));
  EXPECT_FALSE(UserPanelHands::isOpen());
}

TEST_F(UserPanelTest, CopyPutsTheVersionOnTheClipboard) {
  // A known text goes in first, so that a version left on the clipboard by an earlier run cannot
  // make the test pass.
  QGuiApplication::clipboard()->setText("before");
  UserPanelHands::show(test::signedInRequest());
  UserPanelHands::click("version_copy_grey.png");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), test::kPanelBrowserVersion);
}

// A private window wins over any user. Otherwise the signed-in header needs both the host's
// sign-in and a profile that parses and has a user id other than 0; if either is missing, the
// signed-out header shows.
TEST_F(UserPanelTest, HeaderFormFollowsTheRequestAndTheHostsSignIn) {
  struct Case {
    const char* name;
    bool host_signed_in;
    std::string extra_param;
    const char* header;  // "login", "logout" or "incognito"
  };
  // The profile has to arrive as a JSON text inside a string: the same data as a nested object
  // counts as no profile. A request that cannot be parsed at all still opens the panel, signed
  // out.
  for (const Case& c : {
           Case{"signed in", true, test::signedInRequest(), "login"},
           Case{"private window of a signed-in user", true,
                R"({"is_incogoito":1,"user_info":"{\"user_id\":3057}"})", "incognito"},
           Case{"host reports no sign-in", false, test::signedInRequest(), "logout"},
           Case{"profile that does not parse", true, R"({"user_info":"{"})", "logout"},
           Case{"profile as an object", true, R"({"user_info":{"user_id":3057}})", "logout"},
           Case{"no profile", true, "{}", "logout"},
           Case{"user id 0", true, R"({"user_info":"{\"user_id\":0}"})", "logout"},
           Case{"request that is no JSON", true, "[", "logout"},
       }) {
    SCOPED_TRACE(c.name);
    UserPanelHands::signIn(c.host_signed_in);
    UserPanelHands::show(c.extra_param);
    const std::string header = c.header;
    // All three headers are checked in every case, so two showing at once fails just as a wrong
    // one does.
    EXPECT_EQ(view()->loginView()->isVisibleTo(view()), header == "login");
    EXPECT_EQ(view()->logoutView()->isVisibleTo(view()), header == "logout");
    EXPECT_EQ(view()->incogoitoImageView()->isVisibleTo(view()), header == "incognito");
    UserPanelHands::reset();
  }
}

// The expected values belong to `test::signedInRequest`; a change to that request has to be made
// here too.
TEST_F(UserPanelTest, SignedInHeaderShowsTheProfile) {
  UserPanelHands::show(test::signedInRequest());
  UserPanelLoginView* login = view()->loginView();
  EXPECT_EQ(login->labelUserName()->text(), "Ann");
  EXPECT_EQ(login->labelUserId()->text(), "3057");
  EXPECT_EQ(login->imageVip()->imageName(), "vip_one_year.png");
  EXPECT_EQ(login->imageUser()->imageName(), "user_head_default.png");
  EXPECT_EQ(login->proSpace()->title(), "1.00KB/2.00KB");
  EXPECT_EQ(login->proSpace()->percent(), 50);
}

TEST_F(UserPanelTest, BadgeFollowsANameThatFitsAndStaysBesideACutOne) {
  // Adds letters until the width reaches `at_least`, then takes the last one off. The result is
  // the widest row of W below that width, whatever bold font the machine has.
  const auto nameOfWidth = [](double at_least) {
    QString name;
    while (boldTextWidth(name, UserPanelLoginView::kNameFontSize) < at_least) {
      name += 'W';
    }
    name.chop(1);
    return name;
  };
  const QString fits = nameOfWidth(119);  // the widest name under 119 points
  // The row stops less than one W short of 150, so two more letters bring it clearly past the 120
  // points a name may take.
  const QString cut = nameOfWidth(150) + "WW";
  const double fits_width = boldTextWidth(fits, UserPanelLoginView::kNameFontSize);
  // Checks the two sample names themselves, so that an unusual font fails here and not in the
  // frame checks below.
  ASSERT_LT(fits_width, 120);
  ASSERT_GE(boldTextWidth(cut, UserPanelLoginView::kNameFontSize), 120);

  for (const QString& name : {fits, cut}) {
    SCOPED_TRACE(name.toStdString());
    UserPanelHands::show(R"({"user_info":"{\"user_id\":7,\"user_name\":\")" + name.toStdString() +
                         R"(\"}"})");
    UserPanelLoginView* login = view()->loginView();
    const QString shown = login->labelUserName()->text();
    if (name == fits) {
      EXPECT_EQ(shown, name);
      // The label is 10 points wider than its text and starts at 68, with the badge right behind
      // it. A name 100 wide gives a label of 110 and a badge at 178.
      EXPECT_DOUBLE_EQ(login->labelUserName()->frame().width(), fits_width + 10);
      EXPECT_DOUBLE_EQ(login->imageVip()->frame().x(), 68 + fits_width + 10);
    } else {
      EXPECT_TRUE(shown.endsWith("...")) << shown.toStdString();
      // The limit covers the ellipsis too, not just the letters left of the name.
      EXPECT_LE(boldTextWidth(shown, UserPanelLoginView::kNameFontSize), 120);
      // A cut name gets a fixed label of 124 and a badge at 190, however wide the remaining
      // letters turn out.
      EXPECT_DOUBLE_EQ(login->labelUserName()->frame().width(), 124);
      EXPECT_DOUBLE_EQ(login->imageVip()->frame().x(), 190);
    }
    EXPECT_DOUBLE_EQ(login->imageVip()->frame().y(), 40);
    UserPanelHands::reset();
  }
}

// The first round shows the row without the tag and the second with it, so the second also has to
// move controls that were already placed.
TEST_F(UserPanelTest, VersionRowMakesRoomForTheNewVersionTag) {
  for (const bool has_new_version : {false, true}) {
    SCOPED_TRACE(has_new_version);
    UserPanelHands::show(has_new_version ? R"({"has_new_version":1})" : "{}");
    UserPanelSystemView* system = view()->systemView();
    EXPECT_EQ(system->versionTipBtn()->isVisibleTo(view()), has_new_version);
    EXPECT_EQ(system->copyBtn()->frame(),
              has_new_version ? QRectF(250, 6, 18, 18) : QRectF(320, 6, 18, 18));
    EXPECT_EQ(system->curVersionLabel()->text(), "当前版本V125.0.6422.61");
    // At the place the row gives it, or after the about label when that place runs over it;
    // never over the copy button.
    const double width = trellis::getTextSize("当前版本V125.0.6422.61", 12).width();
    // The about label starts at 30 and is 20 points wider than its text; the version label may not
    // start before this edge.
    const double about_right = 30 + trellis::getTextSize("关于Zelk浏览器", 12).width() + 20;
    const QRectF label = system->curVersionLabel()->frame();
    // 45 is the room kept at the right of the 360 wide row, and 72 is the tag's 62 plus a gap of
    // 10. The larger of the two values wins when the shifted label would run over the about label.
    EXPECT_DOUBLE_EQ(label.x(), has_new_version ? std::max(360 - width - 45 - 72, about_right)
                                                : 360 - width - 45);
    // 250 is where the copy button starts when the tag is shown. Without the tag the limit is 360
    // - 45 + 10 = 325, the right edge of the unshifted label.
    EXPECT_LE(label.right(), has_new_version ? 250 : 360 - 45 + 10);
    UserPanelHands::reset();
  }
}

TEST_F(UserPanelTest, DefaultBrowserEntryIsDisabledOnceTheBrowserIsTheDefault) {
  UserPanelHands::show(R"({"is_default_browser":1})");
  UserPanelSystemView* system = view()->systemView();
  EXPECT_EQ(system->setDefaultLabel()->text(), "已设为默认浏览器");
  EXPECT_FALSE(system->btnSetDefault()->isEnabled());
  EXPECT_FALSE(system->setDefaultLabel()->isEnabled());
  // The entry is looked up by its changed text. A click on it must neither reach the host nor
  // close the panel, unlike a click on an enabled entry.
  UserPanelHands::click(QString::fromUtf8("已设为默认浏览器"));
  EXPECT_TRUE(HostCalls::calls().empty());
  EXPECT_TRUE(UserPanelHands::isOpen());
}

TEST_F(UserPanelTest, BookmarkStatusTicksTheBarItems) {
  // The ticks are item states, 1 for ticked and 0 for not. Status 2 ticks neither of the two
  // items.
  struct Case {
    int status;
    int shown_ticked;
    int hidden_ticked;
  };
  // 3 is no mode: the menu keeps the ticks of its start ("总是显示").
  for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{2, 0, 0}, Case{3, 1, 0}}) {
    // The case with status 3 follows one that left both items unticked, so its tick has to come
    // from the menu's start and not from the showing before.
    SCOPED_TRACE(c.status);
    UserPanelHands::show(R"({"bookmark_status":)" + std::to_string(c.status) + "}");
    UserPanelBookmarkMenu* menu = view()->controlView()->bookmarkMenu();
    EXPECT_EQ(menu->alwayShowMenuItem()->itemState(), c.shown_ticked);
    EXPECT_EQ(menu->alwaysHideMenuItem()->itemState(), c.hidden_ticked);
    UserPanelHands::reset();
  }
}

TEST_F(UserPanelTest, ImportOfTheBookmarksFromBeforeTheSignInNeedsASignedInUser) {
  for (const bool signed_in : {true, false}) {
    SCOPED_TRACE(signed_in);
    UserPanelHands::signIn(signed_in);
    UserPanelHands::show("{}");
    UserPanelHands::pointAt(QString::fromUtf8("书签"));
    UserPanelBookmarkMenu* menu = view()->controlView()->bookmarkMenu();
    ASSERT_TRUE(menu->isVisible());
    // The request is the same empty one in both rounds, so the item follows the host's sign-in and
    // not the profile.
    EXPECT_EQ(menu->importBeforeBookmarkMenuItem()->isItemHidden(), !signed_in);
    // The hidden item gives up its 30 points of height: 212 - 30 = 182.
    EXPECT_DOUBLE_EQ(menu->frame().height(), signed_in ? 212 : 182);
    UserPanelHands::reset();
  }
}

// The origin is the host's point less the panel's size of 360 by 600, then held inside the screen.
// From 700,650 that is 340,50. From 100,200 both results would be negative, so the panel lands in
// the screen's corner. Past the right edge only x is pulled back, to 360 before the edge.
TEST_F(UserPanelTest, PanelHangsFromTheHostsPointInsideTheScreen) {
  // Points and expected origins are counted from this frame, so the test does not rely on the main
  // screen starting at 0,0.
  const QRectF screen = ui::mainScreenFrame();
  struct Case {
    const char* name;
    QPointF point;
    QPointF origin;
  };
  for (const Case& c : {
           Case{"room below and left", screen.topLeft() + QPointF(700, 650),
                screen.topLeft() + QPointF(340, 50)},
           Case{"too far left and low", screen.topLeft() + QPointF(100, 200), screen.topLeft()},
           Case{"beyond the right edge",
                QPointF(screen.x() + screen.width() + 50, screen.y() + 650),
                QPointF(screen.x() + screen.width() - 360, screen.y() + 50)},
       }) {
    SCOPED_TRACE(c.name);
    UserPanelHands::show("{}", static_cast<int64_t>(c.point.x()),
                         static_cast<int64_t>(c.point.y()));
    EXPECT_EQ(ui::windowFrame(UserPanelHands::bubble()), QRectF(c.origin, QSizeF(360, 600)));
    UserPanelHands::reset();
  }
}

TEST_F(UserPanelTest, EveryShowTakesOnlyItsOwnRequest) {
  UserPanelHands::show(test::signedInRequest());
  // Shown without a reset in between. This request has no zoom, so the value must fall back to
  // 100% and not keep the 125% of the one before.
  UserPanelHands::show(R"({"is_incogoito":1})");
  EXPECT_EQ(view()->operiateView()->btnScaleValue()->title(), "100%");
  EXPECT_TRUE(view()->incogoitoImageView()->isVisibleTo(view()));
}

TEST_F(UserPanelTest, ZoomFromAHostThreadIsShownOnTheMainThread) {
  UserPanelHands::show(test::signedInRequest());
  OperiateButton* value = view()->operiateView()->btnScaleValue();
  ASSERT_EQ(value->title(), "125%");
  // The leading blank is part of the check: the number is still read from the text.
  std::thread host([] { Controller::getInstance().onReceiveBrowserMsg(4, " 150"); });
  // The thread is joined before the value is read, and the main loop has not run since, so the old
  // value can be expected here without a race.
  host.join();
  // Posted, not run on the host's thread.
  EXPECT_EQ(value->title(), "125%");
  // Running the main loop lets the posted change arrive; 5000 is only the upper limit, as the wait
  // ends once the title changes.
  EXPECT_TRUE(platform::runMainLoopUntil([&] { return value->title() == "150%"; }, 5000));

  // With no panel open the value only goes to the log.
  UserPanelHands::reset();
  std::thread later([] { Controller::getInstance().onReceiveBrowserMsg(4, "abc"); });
  later.join();
  // The condition never holds, so the loop runs for its full time and gives a wrongly posted
  // change the chance to show itself.
  platform::runMainLoopUntil([] { return false; }, 100);
  // The button is read after the reset, so this relies on the panel's window outliving its
  // closing.
  EXPECT_EQ(value->title(), "150%");
}

// The pointer goes from one button to the other with no stop in between, and then back, so each
// menu has to close when the other opens, whichever was first.
TEST_F(UserPanelTest, PointerFromOneHoverButtonStraightToTheOtherOpensOnlyThatMenu) {
  UserPanelHands::show("{}");
  UserPanelHands::pointAt(QString::fromUtf8("书签"));
  ASSERT_TRUE(view()->controlView()->bookmarkMenu()->isVisible());
  UserPanelHands::pointAt(QString::fromUtf8("工具"));
  EXPECT_TRUE(view()->operiateView()->toolMenu()->isVisible());
  EXPECT_FALSE(view()->controlView()->bookmarkMenu()->isVisible());
  UserPanelHands::pointAt(QString::fromUtf8("书签"));
  EXPECT_TRUE(view()->controlView()->bookmarkMenu()->isVisible());
  EXPECT_FALSE(view()->operiateView()->toolMenu()->isVisible());
}

// Closing this way is not a choice: the panel and the open menu go away, and no command reaches
// the host.
TEST_F(UserPanelTest, FocusLossClosesThePanelAndItsMenus) {
  UserPanelHands::show("{}");
  UserPanelHands::pointAt(QString::fromUtf8("书签"));
  ASSERT_TRUE(view()->controlView()->bookmarkMenu()->isVisible());
  UserPanelHands::bubble()->windowDidResignKey(UserPanelHands::bubble());
  EXPECT_FALSE(UserPanelHands::isOpen());
  EXPECT_FALSE(view()->controlView()->bookmarkMenu()->isVisible());
  EXPECT_TRUE(HostCalls::calls().empty());
}

TEST(UserNameFittingTest, CutsToTheLongestPrefixThatFitsWithTheEllipsis) {
  // Ten points for every character, the ellipsis included: 120 points leave 90 for the name.
  const TextWidth ten_each = [](const QString& text) { return 10.0 * text.toUcs4().size(); };
  struct Case {
    const char* name;
    const char* text;
    double max_width;
    const char* shown;
  };
  // The emoji takes two UTF-16 units but counts as one character: eight letters and one emoji fill
  // the 90 points exactly. For the flag, 110 leaves 80: seven letters take 70 and the first half
  // of the flag would still fit, but half a flag is not kept, so the cut comes before it.
  for (const Case& c : {
           Case{"prefix exactly as wide as the room", "abcdefghijklmn", 120, "abcdefghi..."},
           Case{"room between two prefixes", "abcdefghijklmn", 125, "abcdefghi..."},
           Case{"one character", "a", 20, "..."},
           Case{"empty", "", 120, ""},
           Case{"emoji at the cut stays whole", "abcdefgh\U0001F600\U0001F600xyz", 120,
                "abcdefgh\U0001F600..."},
           Case{"flag of two code points at the cut", "abcdefg\U0001F1E8\U0001F1F3xyz", 110,
                "abcdefg..."},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getActualUserName(QString::fromUtf8(c.text), ten_each, c.max_width).toStdString(),
              c.shown);
  }
}

// The real font differs between machines, so no fixed result is expected. The test checks the
// properties instead: the kept part begins the name, is not empty, fits with the ellipsis, and is
// the longest that does.
TEST(UserNameFittingTest, CutsACjkNameInTheBoldFont) {
  const QString name = QString::fromUtf8("张三李四王五赵六孙七周八吴九郑十");
  const QString shown = getActualUserName(name, 17, 120);
  ASSERT_TRUE(shown.endsWith("..."));
  // Takes off the three dots to get back the part that was kept of the name.
  const QString prefix = shown.chopped(3);
  ASSERT_TRUE(name.startsWith(prefix));
  EXPECT_FALSE(prefix.isEmpty());
  EXPECT_LE(boldTextWidth(shown, 17), 120);
  // One character more would not fit.
  EXPECT_GT(boldTextWidth(name.left(prefix.size() + 1) + "...", 17), 120);
}

}  // namespace
}  // namespace trellis
