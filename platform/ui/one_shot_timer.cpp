/*
 * Provides a one-shot timer over QTimer and the switch that lets tests supply another clock.
 * create asks the installed factory first and falls back to the Qt timer when that is empty, so a
 * replacement affects only timers created after it.
 */
#include "platform/ui/one_shot_timer.h"

#include <QTimer>

#include <cmath>

namespace ui {
namespace {

// The main loop's clock.
class QtOneShotTimer : public OneShotTimer {
 public:
  QtOneShotTimer() {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // The task may restart or destroy this timer.
      std::function<void()> task = std::move(task_);
      // Cleared before the call, not after: a task that restarts the timer stores a new task here,
      // which must survive.
      task_ = nullptr;
      if (task) {
        task();
      }
    });
  }

  // OneShotTimer:
  void start(double seconds, std::function<void()> task) override {
    task_ = std::move(task);
    // Rounded to whole milliseconds: 0.0126 s gives 13, and a negative delay gives 0.
    timer_.start(static_cast<int>(std::lround(std::max(seconds, 0.0) * 1000)));
  }
  void stop() override {
    timer_.stop();
    task_ = nullptr;
  }
  bool isRunning() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
  std::function<void()> task_;
};

OneShotTimer::Factory& factory() {
  static OneShotTimer::Factory* installed = new OneShotTimer::Factory;
  return *installed;
}

}  // namespace

std::unique_ptr<OneShotTimer> OneShotTimer::create() {
  if (factory()) {
    return factory()();
  }
  return std::make_unique<QtOneShotTimer>();
}

void OneShotTimer::setFactoryForTesting(Factory replacement) {
  factory() = std::move(replacement);
}

}  // namespace ui
