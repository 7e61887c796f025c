/*
 * Replaces real timers by a list of pending tasks that advance runs in due order. The constructor
 * installs a factory that hands out Timer objects. Starting one adds an entry shared by the timer
 * and the clock; stopping it marks the entry cancelled, and advance discards it later.
 */
#include "platform/ui/test_support/virtual_time.h"

#include <algorithm>
#include <functional>

namespace ui::test {

struct VirtualTime::Pending {
  double due = 0;
  std::function<void()> task;
  bool cancelled = false;
};

class VirtualTime::Timer : public OneShotTimer {
 public:
  explicit Timer(VirtualTime* time) : time_(time) {}
  ~Timer() override { stop(); }

  // OneShotTimer:
  void start(double seconds, std::function<void()> task) override {
    // A restart cancels the earlier task, so a timer has at most one live entry.
    stop();
    current_ =
        std::make_shared<Pending>(Pending{time_->now_ + std::max(seconds, 0.0), std::move(task)});
    time_->pending_.push_back(current_);
  }
  void stop() override {
    if (current_) {
      current_->cancelled = true;
      current_.reset();
    }
  }
  bool isRunning() const override { return current_ && !current_->cancelled; }

 private:
  VirtualTime* time_;
  std::shared_ptr<Pending> current_;
};

VirtualTime::VirtualTime() {
  OneShotTimer::setFactoryForTesting([this] { return std::make_unique<Timer>(this); });
}

VirtualTime::~VirtualTime() {
  OneShotTimer::setFactoryForTesting(nullptr);
}

void VirtualTime::advance(double seconds) {
  const double target = now_ + seconds;
  for (;;) {
    std::erase_if(pending_, [](const auto& p) { return p->cancelled; });
    auto next = std::min_element(pending_.begin(), pending_.end(),
                                 [](const auto& a, const auto& b) { return a->due < b->due; });
    // Ten advances of 0.1 add up to slightly less than 1.0; the tolerance still runs a task due at
    // 1.0.
    if (next == pending_.end() || (*next)->due > target + 1e-9) {
      break;
    }
    std::shared_ptr<Pending> due = *next;
    // Removed before the task runs, because the task may start timers and so change the vector.
    pending_.erase(next);
    now_ = std::max(now_, due->due);
    due->cancelled = true;  // ran: no longer pending for its timer
    due->task();
  }
  now_ = target;
}

double VirtualTime::nextDueIn() const {
  double best = -1;
  for (const auto& p : pending_) {
    if (!p->cancelled && (best < 0 || p->due - now_ < best)) {
      best = p->due - now_;
    }
  }
  return best;
}

}  // namespace ui::test
