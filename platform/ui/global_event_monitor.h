#pragma once

#include <functional>

#include "platform/ui/input_event.h"
#include "platform/ui/input_monitor_list.h"

namespace ui {

// Watches the input events of the types in `mask` that go to other applications, for as long as
// the monitor lives. Handlers run on the main thread. On X11 the events come from the window
// system; where there is none (the offscreen platform) they come only from
// dispatchForTesting.
class GlobalEventMonitor {
 public:
  using Handler = std::function<void(const InputEvent&)>;

  GlobalEventMonitor(EventMask mask, Handler handler);
  ~GlobalEventMonitor();
  GlobalEventMonitor(const GlobalEventMonitor&) = delete;
  GlobalEventMonitor& operator=(const GlobalEventMonitor&) = delete;

  // False in a Wayland session: its compositor shows no client the input of others, and through
  // XWayland only that of other X11 clients. Monitors then miss most or all of the user's input,
  // so callers that wait for the user's first input must not wait for it.
  static bool seesOtherApplications();

  // Delivers `event` to the monitors as if another application had received it.
  static void dispatchForTesting(const InputEvent& event);

 private:
  InputMonitorList::Token token_;
};

}  // namespace ui
