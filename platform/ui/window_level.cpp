/*
 * Stores a window's exact level in a dynamic property on the widget, because the window flags can
 * tell apart only normal, on-top and shielding windows. setWindowLevel writes both, windowLevel
 * reads the property back, and orderFront uses it to order windows that share the same flags.
 */
#include "platform/ui/window_level.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

constexpr char kLevelProperty[] = "ui_window_level";

}  // namespace

void setWindowLevel(QWidget* window, int level) {
  window->setProperty(kLevelProperty, level);
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, level > kNormalWindowLevel);
  flags.setFlag(Qt::WindowTransparentForInput, level >= kShieldingWindowLevel);
  flags.setFlag(Qt::X11BypassWindowManagerHint, level >= kShieldingWindowLevel);
  // Going from floating (3) to menu (23) leaves the flags equal, so the window is not hidden and
  // shown again for nothing.
  if (flags != window->windowFlags()) {
    const bool visible = window->isVisible();
    window->setWindowFlags(flags);  // hides the window
    if (visible) {
      window->show();
    }
  }
}

int windowLevel(const QWidget* widget) {
  const QWidget* window = widget ? widget->window() : nullptr;
  if (!window) {
    return kNormalWindowLevel;
  }
  const QVariant level = window->property(kLevelProperty);
  return level.isValid() ? level.toInt() : kNormalWindowLevel;
}

void orderFront(QWidget* window, bool make_key) {
  window->show();
  window->raise();
  const int level = windowLevel(window);
  std::vector<QWidget*> higher;
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget* other : windows) {
    if (other != window && other->isVisible() && windowLevel(other) > level) {
      higher.push_back(other);
    }
  }
  // Raising from lowest to highest leaves the highest on top: levels 101, 3 and 23 are raised as
  // 3, 23, 101. Equal levels keep their order in the list.
  std::stable_sort(higher.begin(), higher.end(),
                   [](QWidget* a, QWidget* b) { return windowLevel(a) < windowLevel(b); });
  for (QWidget* other : higher) {
    other->raise();
  }
  if (make_key) {
    window->activateWindow();
  }
}

}  // namespace ui
