#pragma once

#include <functional>

namespace ui {

// Makes sure the process has a QApplication, creating one on the main thread when the host has
// none; the host's locale and environment stay as they were. A host that is itself a Qt program
// keeps its own. Returns false when no GUI platform can be opened, or when called off the main
// thread before the application exists (then UI work is skipped and logged by the caller).
bool ensureApplication();

// Queues a UI task on the main thread; the task runs after ensureApplication().
void postUiTask(std::function<void()> task);

// Ends the application the way its own quit would, so that everything listening for the end
// (open dialogs) hears of it first: Qt's event loop quits when one runs (a host that is a Qt
// program); otherwise the end is announced and the host's process gets SIGTERM, which browsers
// answer with their orderly shutdown. Main thread.
void terminateApplication();

}  // namespace ui
