/*
 * Finds the top-level widget behind a window handle by a linear search, and recognises sheets by
 * window type.
 */
#include "platform/ui/window_lookup.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace ui {

QWidget* widgetForWindow(const QWindow* window) {
  // A widget without a native window has a null handle, which a null argument would otherwise
  // match.
  if (!window) {
    return nullptr;
  }
  const auto widgets = QApplication::topLevelWidgets();
  for (QWidget* widget : widgets) {
    if (widget->windowHandle() == window) {
      return widget;
    }
  }
  return nullptr;
}

bool isSheet(const QWidget* window) {
  return window && window->windowType() == Qt::Sheet;
}

}  // namespace ui
