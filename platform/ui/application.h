#pragma once

#include <functional>

namespace ui {

// Makes sure the process has a QApplication, creating one on the calling (main) thread when the
// host has none. A host that is itself a Qt program keeps its own. Returns false when no GUI
// platform can be opened (then UI work is skipped and logged by the caller).
bool ensureApplication();

// Queues a UI task on the main thread; the task runs after ensureApplication().
void postUiTask(std::function<void()> task);

}  // namespace ui
