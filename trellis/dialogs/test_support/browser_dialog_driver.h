#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/main_thread.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/test_support/qt_printers.h"
#include "platform/ui/view.h"
#include "trellis/core/controller.h"
#include "trellis/ui/test_support/window_controls.h"

namespace trellis::test {

// What the browser dialogs of these tests told the host, and a user's hands on their windows.
class BrowserDialogDriver : public WindowControls {
 public:
  using Calls = std::vector<std::pair<int, std::string>>;

  static Calls& calls() {
    static Calls recorded;
    return recorded;
  }
  static int record(int32_t command, const char* data, int32_t length, void*) {
    calls().emplace_back(command, std::string(data, static_cast<size_t>(length)));
    return 0;
  }

  // The library finds its images in the bundle the build made.
  static void useBundle() {
    const char* bundle = std::getenv("TRELLIS_RESOURCES");
    ASSERT_TRUE(bundle) << "TRELLIS_RESOURCES names no bundle (ctest sets it)";
    const std::string path(bundle);
    Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + path + R"("})");
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] {
          const GlobalInfo* info = Controller::getInstance().global_info_();
          return info && info->resource_bundle_path_() == path;
        },
        20000));
  }

  static void pressKey(QWidget* window, Qt::Key key) {
    window->activateWindow();
    ui::test::EventGenerator generator(window);
    generator.pressAndReleaseKey(key);
  }

  // Types into the field as the user would, one key at a time.
  static void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    for (QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(field, &press);
    }
  }
  static void erase(QLineEdit* field) {
    field->setFocus();
    field->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
  }
};

}  // namespace trellis::test
