#pragma once

#include <memory>
#include <vector>

#include "platform/ui/one_shot_timer.h"

namespace ui::test {

// A clock that stands still until the test advances it. While an instance lives, every timer
// made through OneShotTimer::create runs on it, so delays of seconds pass at once and exactly.
// Objects whose timers were made under it must not start them after it is gone.
class VirtualTime {
 public:
  VirtualTime();
  ~VirtualTime();
  VirtualTime(const VirtualTime&) = delete;
  VirtualTime& operator=(const VirtualTime&) = delete;

  double now() const { return now_; }
  // Moves the clock forward, running every task that falls due, in due order (a task may start
  // timers that fall due within the same advance).
  void advance(double seconds);
  // Seconds until the earliest pending task, or a negative number when none is pending.
  double nextDueIn() const;

 private:
  class Timer;
  struct Pending;

  std::vector<std::shared_ptr<Pending>> pending_;
  double now_ = 0;
};

}  // namespace ui::test
