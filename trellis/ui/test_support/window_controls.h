#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/view.h"
#include "trellis/ui/widgets/accessible_control.h"
#include "trellis/ui/widgets/static_text_field.h"

namespace trellis::test {

// A user's eyes and hands on a dialog window: the controls it shows, by title, and clicks on
// them through the pointer.
class WindowControls {
 public:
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

  // Texts of the visible labels of `window`.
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

  // A left click in the middle of the control, through the pointer.
  static void click(QWidget* window, const QString& title) {
    QWidget* target = control(window, title);
    ASSERT_NE(target, nullptr) << "no visible control " << title.toStdString();
    auto* view = dynamic_cast<ui::View*>(target);
    ASSERT_NE(view, nullptr);
    ui::test::EventGenerator generator(window);
    generator.moveMouseTo(view->convertToWindow(view->bounds().center()));
    generator.clickLeftButton();
  }
};

}  // namespace trellis::test
