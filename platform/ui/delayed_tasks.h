#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class OneShotTimer;

// Tasks that each run once, some seconds after they were added, on the main thread; those
// still waiting are dropped with the object, so a task never outlives its owner. Main thread.
class DelayedTasks {
 public:
  DelayedTasks();
  ~DelayedTasks();
  DelayedTasks(const DelayedTasks&) = delete;
  DelayedTasks& operator=(const DelayedTasks&) = delete;

  void add(double seconds, std::function<void()> task);

 private:
  std::vector<std::unique_ptr<OneShotTimer>> pending_;
};

}  // namespace ui
