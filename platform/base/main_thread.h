#pragma once

#include <functional>

namespace platform {

// Queues a task on the thread that iterates the default GLib main context (the host's UI
// thread). Tasks run in posting order; the call never waits and never runs the task inline,
// even when made on the main thread itself. Works whether or not Qt exists yet.
void postToMain(std::function<void()> task);

// True on the thread that currently owns the default GLib main context (the main thread while
// its loop runs), or on the thread that last ran posted tasks or called markMainThread(). Before
// any of that, the process's first thread.
bool isMainThread();


// Names the calling thread as the main thread; for programs (and tests) that iterate the default
// context themselves before any task has run.
void markMainThread();

// Runs the default context until `done` returns true or `timeout_ms` passes; returns `done()`.
// For tests and tools that have no loop of their own.
bool runMainLoopUntil(const std::function<bool()>& done, int timeout_ms);

}  // namespace platform
