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
#include "trellis/ui/widgets/accessible_control.h"
#include "trellis/ui/widgets/static_text_field.h"

namespace trellis::test {

// What the browser dialogs of these tests told the host, and a user's hands on their windows.
class BrowserDialogDriver {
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

  // The visible control of `window` with this title (or image name), or null.
  static QWidget* control(QWidget* window, const QString& title) {
    for (QWidget* child : window->findChildren<QWidget*>()) {
      auto* accessible = dynamic_cast<AccessibleControl*>(child);
      if (accessible && child->isVisibleTo(window) && accessible->accessibleTitle() == title) {
        return child;
      }
    }
    return nullptr;
  }

  static std::vector<std::string> texts(QWidget* window) {
    std::vector<std::string> shown;
    for (auto* label : window->findChildren<StaticTextField*>()) {
      if (label->isVisibleTo(window) && !label->text().isEmpty()) {
        shown.push_back(label->text().toStdString());
      }
    }
    return shown;
  }
  static bool shows(QWidget* window, const std::string& text) {
    for (const auto& shown : texts(window)) {
      if (shown == text) {
        return true;
      }
    }
    return false;
  }

  // A left click in the middle of a widget of `window`, through the pointer.
  static void clickWidget(QWidget* window, QWidget* target) {
    ASSERT_NE(target, nullptr);
    ui::test::EventGenerator generator(window);
    const QPoint centre = target->mapTo(window, target->rect().center());
    generator.moveMouseTo(QPointF(centre.x(), window->height() - centre.y()));
    generator.clickLeftButton();
  }
  static void click(QWidget* window, const QString& title) {
    QWidget* target = control(window, title);
    ASSERT_NE(target, nullptr) << "no visible control " << title.toStdString();
    clickWidget(window, target);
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
