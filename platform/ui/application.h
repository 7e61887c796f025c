#pragma once

#include <functional>

namespace ui {

// Makes sure the process has a QApplication, creating one on the calling (main) thread when the
// host has none. A host that is itself a Qt program keeps its own. Returns false when no GUI
// platform can be opened (then UI work is skipped and logged by the caller).
bool ensureApplication();

// Queues a UI task on the main thread; the task runs after ensureApplication().
void postUiTask(std::function<void()> task);

// Runs a UI task at once on the main thread once the application exists; from any other thread
// (or before the application) it queues the task as postUiTask does. For host calls that are
// meant to arrive on the main thread and must not touch windows when they do not.
void runUiTask(std::function<void()> task);

// Ends the application the way its own quit would, so that everything listening for the end
// (open dialogs) hears of it first: Qt's event loop quits when one runs (a host that is a Qt
// program), otherwise the process exits. Main thread.
void terminateApplication();

}  // namespace ui
