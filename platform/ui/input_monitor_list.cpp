/*
 * Keeps shared entries that pair an event mask with a handler, and offers an event to those whose
 * mask matches. The token from add is the entry itself, so remove can flag it, and a dispatch
 * already running over its copied list sees the flag and skips it.
 */
#include "platform/ui/input_monitor_list.h"

#include <algorithm>

namespace ui {

struct InputMonitorList::Entry {
  EventMask mask;
  Handler handler;
  bool removed = false;
};

InputMonitorList::InputMonitorList() = default;
InputMonitorList::~InputMonitorList() = default;

InputMonitorList::Token InputMonitorList::add(EventMask mask, Handler handler) {
  auto entry = std::make_shared<Entry>(Entry{mask, std::move(handler)});
  entries_.push_back(entry);
  return entry;
}

void InputMonitorList::remove(const Token& token) {
  if (!token) {
    return;
  }
  token->removed = true;
  // Compares pointers, so removing the same token again finds nothing.
  std::erase(entries_, token);
}

EventMask InputMonitorList::mask() const {
  EventMask all = 0;
  for (const Token& entry : entries_) {
    all |= entry->mask;
  }
  return all;
}

void InputMonitorList::dispatch(const InputEvent& event) {
  // A snapshot: handlers may change the list.
  const std::vector<Token> snapshot = entries_;
  for (const Token& entry : snapshot) {
    if (!entry->removed && event.matches(entry->mask)) {
      const Handler handler = entry->handler;  // the entry may go during the call
      handler(event);
    }
  }
}

}  // namespace ui
