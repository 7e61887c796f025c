#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/input_event.h"

namespace ui {

// The handlers of one kind of input monitor. A handler may add or remove monitors, its own
// included, while an event is being dispatched: a removed handler is never called again.
class InputMonitorList {
 public:
  using Handler = std::function<void(const InputEvent&)>;
  struct Entry;
  using Token = std::shared_ptr<Entry>;

  InputMonitorList();
  ~InputMonitorList();
  InputMonitorList(const InputMonitorList&) = delete;
  InputMonitorList& operator=(const InputMonitorList&) = delete;

  Token add(EventMask mask, Handler handler);
  void remove(const Token& token);
  bool empty() const { return entries_.empty(); }
  // The union of every handler's mask.
  EventMask mask() const;

  void dispatch(const InputEvent& event);

 private:
  std::vector<Token> entries_;
};

}  // namespace ui
