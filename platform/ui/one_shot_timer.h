#pragma once

#include <functional>
#include <memory>

namespace ui {

// Runs a task once, `seconds` after start, on the main thread. Starting again replaces the
// pending run; stopping or destroying the timer cancels it.
class OneShotTimer {
 public:
  virtual ~OneShotTimer() = default;

  virtual void start(double seconds, std::function<void()> task) = 0;
  virtual void stop() = 0;
  virtual bool isRunning() const = 0;

  // A timer on the main loop's clock, or on the clock a test installed.
  static std::unique_ptr<OneShotTimer> create();

  // Tests replace the clock; an empty factory restores the main loop's.
  using Factory = std::function<std::unique_ptr<OneShotTimer>()>;
  static void setFactoryForTesting(Factory factory);
};

}  // namespace ui
