/*
 * Turns mouse presses and changes of key window into a single `resign` callback for a popup.
 * Presses are judged at once inside the event monitor, while key changes are judged later, from a
 * queued call. Both handlers hold `window` as a raw pointer, so the returned objects must not
 * outlive it.
 */
#include "trellis/ui/deactivation_watch.h"

#include <QPointer>
#include <QWidget>

#include "platform/ui/key_window_tracker.h"
#include "platform/ui/local_event_monitor.h"
#include "platform/ui/window_level.h"
#include "platform/ui/window_lookup.h"

namespace trellis {

std::unique_ptr<ui::LocalEventMonitor> monitorOutsideClicks(QWidget* window,
                                                            std::function<void()> resign) {
  const ui::EventMask presses = ui::eventMaskBit(ui::InputEventType::kLeftMouseDown) |
                                ui::eventMaskBit(ui::InputEventType::kRightMouseDown);
  return std::make_unique<ui::LocalEventMonitor>(presses, [window, resign = std::move(resign)](
                                                              const ui::InputEvent& event) {
    QWidget* clicked = event.window;
    const int clicked_level = clicked ? ui::windowLevel(clicked) : ui::kNormalWindowLevel;
    // Levels are read at each press, and equal levels count as outside: a press in a floating
    // window is ignored by a popup at the normal level but resigns one raised to the floating
    // level.
    if (clicked != window && !ui::isSheet(clicked) && clicked_level <= ui::windowLevel(window)) {
      resign();
    }
  });
}

std::unique_ptr<QObject> observeKeyResignation(QWidget* window, std::function<void()> resign) {
  ui::KeyWindowTracker& tracker = ui::KeyWindowTracker::instance();
  auto observer = std::make_unique<QObject>();
  // Context of the connection and receiver of the queued call, so deleting the observer ends both.
  QObject* scope = observer.get();
  QObject::connect(&tracker, &ui::KeyWindowTracker::windowDidResignKey, scope,
                   [window, scope, resign = std::move(resign)](QWidget* resigned) {
                     // Delivered on the main queue: the rules are checked when the notice is
                     // handled.
                     QPointer<QWidget> resigned_window = resigned;
                     QMetaObject::invokeMethod(
                         scope,
                         [window, resign, resigned_window] {
                           // Read when the call runs, so focus that has already come back is
                           // ignored. With no key window, the level test is skipped and `resign`
                           // runs.
                           QWidget* key = ui::KeyWindowTracker::instance().keyWindow();
                           // The focus moving into one of the application's windows
                           // above this one (a menu, a tip) stays inside.
                           if (ui::isSheet(resigned_window) || key == window ||
                               (key && ui::windowLevel(key) > ui::windowLevel(window))) {
                             return;
                           }
                           resign();
                         },
                         Qt::QueuedConnection);
                   });
  return observer;
}

}  // namespace trellis
