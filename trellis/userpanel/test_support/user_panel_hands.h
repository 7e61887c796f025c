#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <string>

#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/window_exposure.h"
#include "platform/ui/view.h"
#include "trellis/core/controller.h"
#include "trellis/ui/test_support/host_calls.h"
#include "trellis/ui/test_support/window_controls.h"
#include "trellis/userpanel/user_panel.h"
#include "trellis/userpanel/user_panel_bubble.h"

namespace trellis::test {

inline constexpr const char* kPanelBrowserVersion = "125.0.6422.61";

// A signed-in user's panel request: profile of user 3057 with the small picture `face_s`,
// zoom 125 %, a newer version announced, the bookmark bar hidden.
inline std::string signedInRequest(const std::string& face_s = "") {
  return R"({"user_info":"{\"user_id\":3057,\"user_name\":\"Ann\",\"face_s\":\")" + face_s +
         R"(\",\"mark2\":2,\"expire\":4102444800,\"space\":{\"size_total\":2048,)"
         R"(\"size_remain\":1024,\"size_used_percent\":50}}","page_scale_value":125,)"
         R"("has_new_version":1,"bookmark_status":1})";
}

// The user panel as the host sees it, and a user's hands on it.
class UserPanelHands : public WindowControls {
 public:
  static void signIn(bool signed_in) {
    Controller::getInstance().onLoginStatusChange(signed_in, signed_in ? "c=1" : "",
                                                  signed_in ? 3057 : 0);
  }

  // A type-0 request with the host's point at (x, y), the pointer outside the new panel.
  static void show(const std::string& extra_param, int64_t x = 700, int64_t y = 650) {
    showOn(UserPanel::getInstance(), extra_param, x, y);
  }
  // The same request to another panel controller than the library's.
  static void showOn(UserPanel& panel,
                     const std::string& extra_param,
                     int64_t x = 700,
                     int64_t y = 650) {
    WndParam param{};
    param.x = x;
    param.y = y;
    ui::test::EventGenerator().exitWindow();
    panel.show(&param, extra_param, &HostCalls::record, nullptr);
    EXPECT_TRUE(ui::test::waitUntilExposed(*panel.bubble()));
  }

  static UserPanelBubble* bubble() { return UserPanel::getInstance().bubble(); }
  static bool isOpen() { return bubble() && bubble()->isVisible(); }

  // The closed panel and a clean record, so the next request starts afresh.
  static void reset() {
    if (bubble()) {
      bubble()->close();
    }
    HostCalls::calls().clear();
  }

  // The visible control of the application's windows (the panel and its menus) with this title.
  static QWidget* control(const QString& title) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->isVisible()) {
        if (QWidget* found = WindowControls::control(top, title)) {
          return found;
        }
      }
    }
    return nullptr;
  }

  // The pointer onto the middle of the control, then a left click there when `click`.
  static void pointAt(const QString& title, bool click = false) {
    QWidget* target = control(title);
    ASSERT_NE(target, nullptr) << "no visible control " << title.toStdString();
    auto* view = dynamic_cast<ui::View*>(target);
    ASSERT_NE(view, nullptr);
    ui::test::EventGenerator generator(target->window());
    generator.moveMouseTo(view->convertToWindow(view->bounds().center()));
    if (click) {
      generator.clickLeftButton();
    }
  }
  static void click(const QString& title) { pointAt(title, true); }
};

}  // namespace trellis::test
