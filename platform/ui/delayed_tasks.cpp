#include "platform/ui/delayed_tasks.h"

#include <algorithm>

#include "platform/ui/one_shot_timer.h"

namespace ui {

DelayedTasks::DelayedTasks() = default;
DelayedTasks::~DelayedTasks() = default;

void DelayedTasks::add(double seconds, std::function<void()> task) {
  pending_.push_back(OneShotTimer::create());
  OneShotTimer* timer = pending_.back().get();
  timer->start(seconds, [this, timer, task = std::move(task)] {
    // A timer hands its task over before running it, so it may go first; the task may then
    // add tasks of its own.
    std::erase_if(pending_, [timer](const auto& pending) { return pending.get() == timer; });
    task();
  });
}

}  // namespace ui
