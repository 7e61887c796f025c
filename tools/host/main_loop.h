#pragma once

#include <functional>

// The host's main thread: a GLib main loop on the default context, as a browser's UI thread.
namespace main_loop {

void run();
void quit();
// Runs `task` on the main thread and waits for it (the host tool may wait; libraries never do).
void runAndWait(const std::function<void()>& task);

}  // namespace main_loop
