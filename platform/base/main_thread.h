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

// The thread contract, checked in debug and test builds (TRELLIS_THREAD_CHECKS): code that
// touches windows or Qt's GUI objects states that it runs on the main thread, and a call from any
// other thread stops the program there with the place named. Release builds check nothing.
#ifdef TRELLIS_THREAD_CHECKS
#define TRELLIS_ASSERT_MAIN_THREAD() ::platform::assertMainThread(__FILE__, __LINE__, __func__)
#else
#define TRELLIS_ASSERT_MAIN_THREAD() static_cast<void>(0)
#endif
void assertMainThread(const char* file, int line, const char* function);

// Runs the default context until `done` returns true or `timeout_ms` passes; returns `done()`.
// For tests and tools that have no loop of their own.
bool runMainLoopUntil(const std::function<bool()>& done, int timeout_ms);

}  // namespace platform
