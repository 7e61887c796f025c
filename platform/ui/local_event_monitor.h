#pragma once

#include <functional>

#include "platform/ui/input_event.h"
#include "platform/ui/input_monitor_list.h"

namespace ui {

// Watches this application's input events of the types in `mask` before they reach any widget,
// for as long as the monitor lives. Events always pass on unchanged. Main thread only; the
// handler runs inside event dispatch.
class LocalEventMonitor {
 public:
  using Handler = std::function<void(const InputEvent&)>;

  LocalEventMonitor(EventMask mask, Handler handler);
  ~LocalEventMonitor();
  LocalEventMonitor(const LocalEventMonitor&) = delete;
  LocalEventMonitor& operator=(const LocalEventMonitor&) = delete;

 private:
  InputMonitorList::Token token_;
};

}  // namespace ui
