#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace ui {
class LocalEventMonitor;
}

namespace trellis {

// The two halves of close-on-deactivate shared by popup windows and panels.

// Outside-click monitor: calls `resign` for each left or right press in another window of the
// application that is not a sheet and whose level is not above `window`'s (a press without a
// window counts as level 0). Presses always pass on unchanged.
std::unique_ptr<ui::LocalEventMonitor> monitorOutsideClicks(QWidget* window,
                                                            std::function<void()> resign);

// Focus-loss observer: for every window of the application that stops being the key window,
// calls `resign` on the main queue unless that window is a sheet, or by then `window` is (still
// or again) the key window or the key window is one of the application's windows above
// `window`'s level. It lasts as long as the object returned, which `window` keeps: notices still
// queued when that object goes are dropped with it.
std::unique_ptr<QObject> observeKeyResignation(QWidget* window, std::function<void()> resign);

}  // namespace trellis
