#pragma once

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/view.h"
#include "trellis/core/controller.h"
#include "trellis/core/test_support/browser_init.h"
#include "trellis/ui/test_support/host_calls.h"
#include "trellis/ui/test_support/window_controls.h"
#include "trellis/update/about_view.h"
#include "trellis/update/update_view.h"
#include "trellis/update/version_controller.h"

namespace trellis::test {

inline constexpr int kDeadlineMs = 20000;
inline constexpr const char* kBrowserVersion = "125.0.6422.61";

// The two windows of window type 16 as the host sees them, and a user's hands on them.
class VersionWindows : public WindowControls {
 public:
  static void useBrowserVersion(const std::string& version) {
    initWithBrowserVersion(version, kDeadlineMs);
  }

  // A type-16 request of the host with this extra_param.
  static void show(const std::string& extra_param) {
    const WndParam none{};
    VersionController::getInstance().show(&none, extra_param, &HostCalls::record, nullptr);
  }

  static UpdateView* updateView() {
    auto* controller = VersionController::getInstance().updateController();
    return controller ? controller->view() : nullptr;
  }
  static QWidget* updateWindow() {
    auto* controller = VersionController::getInstance().updateController();
    return controller ? controller->window() : nullptr;
  }
  static QWidget* aboutWindow() {
    auto* controller = VersionController::getInstance().aboutController();
    return controller ? controller->window() : nullptr;
  }
  static bool isVisible(QWidget* window) { return window && window->isVisible(); }

  // Both windows closed as by their close buttons, so the next request starts afresh.
  static void reset() {
    if (UpdateView* view = updateView()) {
      view->close();
    }
    if (QWidget* about = aboutWindow()) {
      about->close();
    }
    HostCalls::calls().clear();
  }

  // What the user copies from the control: a click into it, then the select-all and copy keys.
  static std::string copyFrom(QWidget* window, const QString& title) {
    QGuiApplication::clipboard()->clear();
    click(window, title);
    ui::test::EventGenerator generator(window);
    generator.pressAndReleaseKey(Qt::Key_A, Qt::ControlModifier);
    generator.pressAndReleaseKey(Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text().toStdString();
  }

  static void pressEscape(QWidget* window) {
    window->activateWindow();
    ui::test::EventGenerator generator(window);
    generator.pressAndReleaseKey(Qt::Key_Escape);
  }
};

}  // namespace trellis::test
