#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

// How long a host thread waits for the main thread to run GUI work for it.
inline constexpr std::chrono::milliseconds kGuiCallWait{2000};

// Runs `work` on the main thread with the GUI application present (ensureApplication), so that
// a host thread never creates or touches Qt's GUI objects itself. On the main thread it runs at
// once. From another thread it is posted and waited for, at most kGuiCallWait: a host whose
// main thread is blocked, or has not started its loop, gets no answer instead of a hang (the
// work then runs once the loop does, and its result is dropped). False, logged, when the work
// did not run in time.
bool runOnGuiThread(std::function<void()> work, const char* what);

// The same for work with a result; none when it did not run.
template <typename Result>
std::optional<Result> callOnGuiThread(std::function<Result()> work, const char* what) {
  // Shared with the posted task, which may still run after a caller gave up waiting.
  auto result = std::make_shared<std::optional<Result>>();
  if (!runOnGuiThread([result, work = std::move(work)] { *result = work(); }, what)) {
    return std::nullopt;
  }
  return *result;
}

}  // namespace ui
