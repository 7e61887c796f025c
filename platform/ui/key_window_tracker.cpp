/*
 * Turns Qt's focus window changes into resign and become signals for widgets. The last known
 * window sits in a QPointer, so one destroyed meanwhile reads as null and gets no resign signal.
 * keyWindow asks Qt afresh instead.
 */
#include "platform/ui/key_window_tracker.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/window_lookup.h"

namespace ui {

KeyWindowTracker& KeyWindowTracker::instance() {
  static auto* tracker = new KeyWindowTracker;  // lives as long as the process
  return *tracker;
}

KeyWindowTracker::KeyWindowTracker() {
  key_window_ = widgetForWindow(QGuiApplication::focusWindow());
  connect(qApp, &QGuiApplication::focusWindowChanged, this, &KeyWindowTracker::focusWindowChanged);
}

QWidget* KeyWindowTracker::keyWindow() const {
  return widgetForWindow(QGuiApplication::focusWindow());
}

void KeyWindowTracker::focusWindowChanged(QWindow* window) {
  QWidget* next = widgetForWindow(window);
  QPointer<QWidget> previous = key_window_;
  if (next == previous) {
    return;
  }
  // Stored before the signals, so a slot that causes another focus change is compared with the new
  // window.
  key_window_ = next;
  if (previous) {
    emit windowDidResignKey(previous);
  }
  if (next) {
    emit windowDidBecomeKey(next);
  }
}

}  // namespace ui
