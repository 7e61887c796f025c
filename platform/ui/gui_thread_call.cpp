/*
 * Runs work directly on the main thread; other threads post it and wait on a PendingCall for the
 * outcome.
 */
#include "platform/ui/gui_thread_call.h"

#include <condition_variable>
#include <mutex>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/ui/application.h"

namespace ui {
namespace {

// What a waiting host thread and the posted task share.
struct PendingCall {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  // Stays false when done is set but the application could not be made.
  bool ran = false;
};

}  // namespace

bool runOnGuiThread(std::function<void()> work, const char* what) {
  if (platform::isMainThread()) {
    if (!ensureApplication()) {
      return false;
    }
    work();
    return true;
  }
  // Shared ownership keeps the mutex valid for a task that runs after the waiter has timed out.
  auto call = std::make_shared<PendingCall>();
  platform::postToMain([call, work = std::move(work)] {
    const bool ran = ensureApplication();
    if (ran) {
      // Runs unlocked, since a timed-out waiter must retake the mutex to return.
      work();
    }
    std::lock_guard lock(call->mutex);
    call->done = true;
    call->ran = ran;
    call->finished.notify_all();
  });
  std::unique_lock lock(call->mutex);
  if (!call->finished.wait_for(lock, kGuiCallWait, [&] { return call->done; })) {
    platform::logf("[ui] %s: the main thread did not answer in time; no answer", what);
    return false;
  }
  return call->ran;
}

}  // namespace ui
