/*
 * Shows one shared panel twice and checks that the second showing equals the first showing of a
 * newly created panel given the same request. Every control is turned into a line of text, so a
 * mismatch names the control and the property that kept its old state. Two more tests check that
 * repeated showings still send one command for a click, and that another browser version leads to
 * another window. The tests share the singleton panel, the recorded host calls and the host's
 * sign-in, so the fixture and each loop put these back when they are done.
 */
#include "trellis/userpanel/user_panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/ui/tracking_area.h"
#include "platform/ui/window_geometry.h"
#include "trellis/core/test_support/browser_init.h"
#include "trellis/ui/widgets/accessible_control.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_image_view.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/popup_menu_item.h"
#include "trellis/ui/widgets/push_button.h"
#include "trellis/userpanel/test_support/user_panel_hands.h"
#include "trellis/userpanel/user_panel_bookmark_menu.h"
#include "trellis/userpanel/user_panel_control_view.h"
#include "trellis/userpanel/user_panel_operiate_view.h"
#include "trellis/userpanel/user_panel_tool_menu.h"
#include "trellis/userpanel/user_panel_view.h"

namespace trellis {
namespace {

using test::HostCalls;
using test::UserPanelHands;

// One line for a control: its class, place (in a shown window), visibility, enabled and focus
// state, what it says to assistive technology, its pointer state and whether its tracking thinks
// the pointer is in.
std::string describe(const QWidget& widget, const QWidget& top) {
  std::string line = widget.metaObject()->className();
  // A hidden menu lays its items out and is placed when it opens.
  if (top.isVisible()) {
    const QRect place = widget.geometry();
    line += " " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
            std::to_string(place.width()) + "x" + std::to_string(place.height());
  }
  // isVisibleTo asks whether the control would show if `top` were shown. A closed menu therefore
  // still lists which of its items are hidden, where isVisible would report every one as not
  // visible.
  line += widget.isVisibleTo(&top) ? " shown" : " hidden";
  line += widget.isEnabled() ? "" : " disabled";
  line += widget.hasFocus() ? " focused" : "";
  if (const auto* control = dynamic_cast<const AccessibleControl*>(&widget)) {
    line += " \"" + control->accessibleTitle().toStdString() + "\"";
    // Three outcomes are kept apart: a control that has no checked state adds nothing, so it
    // cannot be mistaken for one that is unchecked.
    if (const std::optional<bool> checked = control->accessibleChecked()) {
      line += *checked ? " checked" : " unchecked";
    }
  }
  // -1 stands for a control of none of the four classes below and adds nothing to the line. A
  // state of 0 is written out, so the idle state is compared as well.
  int32_t state = -1;
  if (const auto* button = dynamic_cast<const CustomButton*>(&widget)) {
    state = button->mouseState();
  } else if (const auto* push = dynamic_cast<const PushButton*>(&widget)) {
    state = push->mouseState();
  } else if (const auto* image = dynamic_cast<const CustomImageView*>(&widget)) {
    state = image->mouseState();
  } else if (const auto* label = dynamic_cast<const CustomLabel*>(&widget)) {
    state = label->mouseState();
  }
  if (state >= 0) {
    line += " state " + std::to_string(state);
  }
  // Direct children only: a tracking area of a nested control belongs on that control's own line,
  // not on its parent's.
  for (const ui::TrackingArea* area :
       widget.findChildren<ui::TrackingArea*>(Qt::FindDirectChildrenOnly)) {
    line += area->isInside() ? " pointer-in" : " pointer-out";
  }
  return line;
}

// The top widget comes first, then its descendants at every depth. The lists are compared element
// by element, so the order counts too: in Qt, raising or lowering a child changes its place among
// its siblings and would show up as a difference.
std::vector<std::string> describeTree(const QWidget& top) {
  std::vector<std::string> lines{describe(top, top)};
  for (const QWidget* child : top.findChildren<QWidget*>()) {
    lines.push_back(describe(*child, top));
  }
  return lines;
}

// What a user sees of a shown panel and what tells two panels apart: where the window stands,
// its picture, every control of it and of its hover menus.
struct PanelState {
  QRectF frame;
  QImage picture;
  std::vector<std::string> controls;
  std::vector<std::string> bookmark_menu;
  std::vector<std::string> tool_menu;
  bool active = false;
};

// The panel must have been shown before this is called. The menus are read through the sections
// that hold them, and their places are left out of the text while they are closed.
PanelState stateOf(const UserPanel& panel) {
  UserPanelBubble* bubble = panel.bubble();
  UserPanelView* view = panel.view();
  // The values follow the field order of PanelState. The three lists have the same type, so
  // swapping two of them would compile and only make a failure point at the wrong menu.
  return {ui::windowFrame(bubble),
          bubble->grab().toImage(),
          describeTree(*bubble),
          describeTree(*view->controlView()->bookmarkMenu()),
          describeTree(*view->operiateView()->toolMenu()),
          bubble->isActiveWindow()};
}

// Expectations rather than assertions, so one run reports every kind of difference. The text lists
// come before the picture because they name the control, while the picture can only say that
// something differs.
void expectSame(const PanelState& shown_again, const PanelState& fresh) {
  EXPECT_EQ(shown_again.frame, fresh.frame);
  EXPECT_EQ(shown_again.controls, fresh.controls);
  EXPECT_EQ(shown_again.bookmark_menu, fresh.bookmark_menu);
  EXPECT_EQ(shown_again.tool_menu, fresh.tool_menu);
  EXPECT_EQ(shown_again.active, fresh.active);
  EXPECT_TRUE(shown_again.picture == fresh.picture) << "the panels look different";
}

// `user_info` is a JSON text inside a JSON string, hence the escaped quotes. `name` goes in as it
// is, so it must hold no quote or backslash. The space figures agree with each other: 4096 in
// total with 1024 remaining is 75 percent used.
std::string userRequest(int64_t id, const std::string& name, int zoom, int bookmark_status) {
  return R"({"user_info":"{\"user_id\":)" + std::to_string(id) + R"(,\"user_name\":\")" + name +
         R"(\",\"mark2\":2,\"expire\":4102444800,\"space\":{\"size_total\":4096,)"
         R"(\"size_remain\":1024,\"size_used_percent\":75}}","page_scale_value":)" +
         std::to_string(zoom) + R"(,"bookmark_status":)" + std::to_string(bookmark_status) + "}";
}

// A request, with the host's sign-in and point at the moment it comes.
struct Request {
  // First, so that a case can write just the request in braces and keep the defaults: host signed
  // in, point at 700,650.
  std::string extra_param;
  bool host_signed_in = true;
  int64_t x = 700;
  int64_t y = 650;
};

class UserPanelReuseTest : public testing::Test {
 protected:
  // Set before every test, since one test below switches to another version.
  void SetUp() override { test::initWithBrowserVersion(test::kPanelBrowserVersion); }
  void TearDown() override {
    UserPanelHands::reset();
    UserPanelHands::signIn(false);
  }

  // The sign-in is set before the panel is shown because the header depends on it as well as on
  // the request. The wait matters to the comparison: the active window and the focused control are
  // both part of PanelState.
  static void show(UserPanel& panel, const Request& request) {
    UserPanelHands::signIn(request.host_signed_in);
    UserPanelHands::showOn(panel, request.extra_param, request.x, request.y);
    // Compared once the window system has handed it the focus.
    EXPECT_TRUE(
        platform::runMainLoopUntil([&] { return panel.bubble()->isActiveWindow(); }, 10000));
  }
  static UserPanelView* view() { return UserPanel::getInstance().view(); }
};

TEST_F(UserPanelReuseTest, APanelShownAgainIsTheOneANewPanelWouldBe) {
  struct Case {
    const char* name;
    Request first;
    // What the user does to the first panel; it stays open unless this closes it.
    std::function<void()> meanwhile;
    Request second;
  };
  // Leaves the panel open, so the second request reaches a panel that is still showing the first.
  const auto nothing = [] {};
  // Calls the focus-loss handler directly, so the panel closes without another window having to
  // take the focus.
  const auto closeByFocusLoss = [] {
    UserPanelHands::bubble()->windowDidResignKey(UserPanelHands::bubble());
  };
  // Each case leaves something behind that the second request must replace or clear: a cut name, a
  // header form, an open menu, a hot row, a tick, a disabled row or a moved zoom value.
  const std::vector<Case> cases = {
      {"another user, whose name is cut",
       {test::signedInRequest()},
       closeByFocusLoss,
       {userRequest(918273, "Bartholomew Longname-Smythe", 90, 0), true, 900, 700}},
      {"a user with a short name after one with a long name",
       {userRequest(918273, "Bartholomew Longname-Smythe", 90, 0)},
       closeByFocusLoss,
       {userRequest(4, "Al", 100, 2)}},
      {"signed out after signed in", {test::signedInRequest()}, closeByFocusLoss, {"{}", false}},
      {"the host signed out, the request still names the user",
       {test::signedInRequest()},
       closeByFocusLoss,
       {test::signedInRequest(), false}},
      {"a private window after a user",
       {test::signedInRequest()},
       nothing,
       {R"({"is_incogoito":1})"}},
      {"the bookmark menu left open, shown again at once",
       {test::signedInRequest()},
       [] { UserPanelHands::pointAt(QString::fromUtf8("书签")); },
       {test::signedInRequest()}},
      {"the tools menu open when the focus went",
       {"{}"},
       [closeByFocusLoss] {
         UserPanelHands::pointAt(QString::fromUtf8("工具"));
         // A failed assertion here leaves only this lambda; the case itself goes on and is still
         // compared.
         ASSERT_TRUE(view()->operiateView()->toolMenu()->isVisible());
         // Moves the pointer onto an item of the open menu, so that an item is hot when the menu
         // goes away.
         UserPanelHands::pointAt(QString::fromUtf8("查找"));
         closeByFocusLoss();
       },
       {"{}"}},
      {"an entry clicked, the bar mode left out of the next request",
       {test::signedInRequest()},
       [] { UserPanelHands::click(QString::fromUtf8("历史记录")); },
       {R"({"page_scale_value":100})"}},
      {"the bar mode chosen in the menu",
       {"{}"},
       [] {
         UserPanelHands::pointAt(QString::fromUtf8("书签"));
         UserPanelHands::click(QString::fromUtf8("总是隐藏"));
       },
       {R"({"bookmark_status":7})"}},
      {"the pointer left on a row",
       {"{}"},
       [] { UserPanelHands::pointAt(QString::fromUtf8("问题反馈")); },
       {"{}"}},
      {"the default-browser row disabled, then enabled",
       {R"({"is_default_browser":1,"has_new_version":1})"},
       closeByFocusLoss,
       {R"({"is_default_browser":0})"}},
      {"another zoom and place, zoomed while open",
       {test::signedInRequest(), true, 700, 650},
       [] { UserPanel::getInstance().updatePageScaleValue(175); },
       {R"({"page_scale_value":80})", true, 1500, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same request to a panel controller of its own, whose window is new.
    std::unique_ptr<UserPanel> fresh = BaseWndController::create<UserPanel>();
    show(*fresh, c.second);
    const PanelState expected = stateOf(*fresh);
    // Only one window can be active at a time, so the fresh panel is closed before the shared one
    // is shown and waits for the focus.
    fresh->bubble()->close();

    show(UserPanel::getInstance(), c.first);
    const QWidget* first_window = UserPanelHands::bubble();
    c.meanwhile();
    // Some cases click an entry in between, which sends a command. Cleared here, the list can hold
    // only what the second showing itself sends.
    HostCalls::calls().clear();
    show(UserPanel::getInstance(), c.second);
    // The same window must come back; otherwise the comparison below would merely set two new
    // windows side by side.
    EXPECT_EQ(UserPanelHands::bubble(), first_window) << "the window was built again";
    expectSame(stateOf(UserPanel::getInstance()), expected);
    EXPECT_TRUE(HostCalls::calls().empty());
    UserPanelHands::reset();
  }
}

// Three showings of the same window: if showing connected the entries again, the second round
// would record the command twice and the third three times.
TEST_F(UserPanelReuseTest, EveryEntryOfAPanelShownAgainSendsItsCommandOnce) {
  struct Case {
    const char* opener;
    const char* entry;
    int command;
  };
  // Two entries lie on the panel itself and one in each hover menu, so both ways of reaching the
  // host are covered.
  for (const Case& c : {Case{nullptr, "设置", 14}, Case{"书签", "书签时光机", 4},
                        Case{"工具", "开发者工具", 27}, Case{nullptr, "退出", 34}}) {
    SCOPED_TRACE(c.entry);
    for (int showing = 0; showing < 3; ++showing) {
      show(UserPanel::getInstance(), {test::signedInRequest()});
      if (c.opener) {
        UserPanelHands::pointAt(QString::fromUtf8(c.opener));
      }
      HostCalls::calls().clear();
      UserPanelHands::click(QString::fromUtf8(c.entry));
      // The whole list is compared, so a missing, doubled or additional call fails.
      EXPECT_EQ(HostCalls::calls(), (std::vector<std::pair<int, std::string>>{{c.command, ""}}));
      EXPECT_FALSE(UserPanelHands::isOpen());
    }
  }
}

// The counterpart of the reuse above: the version text is made when the window is built, so a
// window kept from the old version would go on showing the old number.
TEST_F(UserPanelReuseTest, ANewBrowserVersionBuildsTheWindowAgain) {
  show(UserPanel::getInstance(), {"{}"});
  const QWidget* first_window = UserPanelHands::bubble();
  UserPanelHands::reset();
  test::initWithBrowserVersion("126.0.1.2");
  show(UserPanel::getInstance(), {"{}"});
  EXPECT_NE(UserPanelHands::bubble(), first_window);
  EXPECT_TRUE(UserPanelHands::shows(UserPanelHands::bubble(), "当前版本V126.0.1.2"));
  // And the menus of the new window open and send as before.
  UserPanelHands::pointAt(QString::fromUtf8("书签"));
  HostCalls::calls().clear();
  UserPanelHands::click(QString::fromUtf8("添加书签"));
  EXPECT_EQ(HostCalls::calls(), (std::vector<std::pair<int, std::string>>{{2, ""}}));
}

}  // namespace
}  // namespace trellis
