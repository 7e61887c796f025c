// Prints the median cost of one drag event of a gesture (recognition plus the overlay's trail
// bookkeeping), of the tap callback for one drag on a fake desktop, and of painting and shaping
// the overlay with a 10 000-point trail.

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/table_row.h"
#include "gesture_agent/agent/gesture_state_machine.h"
#include "gesture_agent/agent/test_support/fake_gesture_platform.h"
#include "gesture_agent/overlay/canvas_settings.h"
#include "gesture_agent/overlay/canvas_window.h"
#include "gesture_agent/overlay/canvas_window_controller.h"
#include "gesture_agent/recognizer/direction_recognizer.h"
#include "gesture_agent/rules/apple_scripts_list.h"
#include "gesture_agent/rules/rule_list.h"
#include "gesture_agent/test_support/recording_action_services.h"
#include "platform/base/main_thread.h"
#include "platform/ui/application.h"
#include "platform/ui/screen_geometry.h"

namespace {

using Clock = std::chrono::steady_clock;
using gesture::GestureEvent;

struct Switches : gesture::CanvasSettings {
  // gesture::CanvasSettings:
  bool pathEnabled() const override { return true; }
  bool noteEnabled() const override { return true; }
};

constexpr char kBrowser[] = "org.vazivuveroz.VaziVuveroz";

// Gestures on; the front application asked of the desktop, as the agent asks at each press.
class BrowserInFront : public gesture::GestureStateMachine::Delegate {
 public:
  explicit BrowserInFront(gesture::GesturePlatform& platform) : platform_(platform) {}

  // gesture::GestureStateMachine::Delegate:
  bool enabled() const override { return true; }
  bool IsFrontApp() override { return platform_.frontApplication().identifier == kBrowser; }

 private:
  gesture::GesturePlatform& platform_;
};

struct Spread {
  double median;
  double p90;
  double p99;
};

Spread spreadOf(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  const auto at = [&](size_t permille) { return times[times.size() * permille / 1000]; };
  return {at(500), at(900), at(990)};
}

// Runs `sample` `count` times; each call returns its own duration in microseconds.
Spread measure(int count, const std::function<double()>& sample) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    times.push_back(sample());
  }
  return spreadOf(std::move(times));
}

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

struct TapRun {
  std::vector<double> times;  // of each drag, microseconds
  size_t presses = 0;
  int press_queries = 0;  // system queries the callback made for the presses
  int drag_queries = 0;   // and for the drags
};

// 20 gestures of 250 drags each along `path` (its points taken as global locations), fed to the
// tap callback; each drag is timed alone, after `between` ran.
TapRun timeTapDrags(gesture::GestureStateMachine& tap,
                    gesture::FakeGesturePlatform& desktop,
                    const std::vector<QPointF>& path,
                    const std::function<void()>& between) {
  constexpr size_t kGestures = 20;
  constexpr size_t kDragsPerGesture = 250;
  TapRun run;
  run.times.reserve(kGestures * kDragsPerGesture);
  for (size_t g = 0; g < kGestures; ++g) {
    const size_t first = g * kDragsPerGesture;
    const int before_press = desktop.system_queries;
    tap.mouseEventCallback({GestureEvent::Type::kRightMouseDown, path[first]});
    ++run.presses;
    run.press_queries += desktop.system_queries - before_press;
    const int before_drags = desktop.system_queries;
    for (size_t i = 1; i <= kDragsPerGesture; ++i) {
      between();
      const gesture::MouseEvent drag{GestureEvent::Type::kRightMouseDragged, path[first + i]};
      const auto start = Clock::now();
      tap.mouseEventCallback(drag);
      run.times.push_back(microseconds(Clock::now() - start));
    }
    run.drag_queries += desktop.system_queries - before_drags;
    tap.mouseEventCallback({GestureEvent::Type::kRightMouseUp, path[first + kDragsPerGesture]});
  }
  return run;
}

// Lets the event loop wait and work for `time`, as it does between two moves of the pointer.
void runEventLoopFor(std::chrono::microseconds time) {
  QEventLoop loop;
  QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(time), Qt::PreciseTimer,
                     &loop, &QEventLoop::quit);
  loop.exec();
}

// A wandering trail of small steps across the screen, like a hand-drawn gesture.
std::vector<QPointF> trail(const QRectF& screen, int count) {
  std::vector<QPointF> points;
  points.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double t = i * 0.002;
    points.emplace_back(screen.center().x() + screen.width() * 0.4 * std::sin(3 * t),
                        screen.center().y() + screen.height() * 0.4 * std::sin(5 * t + 1));
  }
  return points;
}

}  // namespace

int main() {
  platform::markMainThread();
  if (!ui::ensureApplication()) {
    std::puts("bench_gesture: no GUI platform");
    return 0;
  }
  gesture::RecordingActionServices services;
  gesture::AppleScriptsList scripts;
  gesture::RuleList rules(services, scripts);
  rules.initData("VaziVuveroz");
  Switches switches;
  gesture::CanvasWindowController controller(switches,
                                             [&]() -> const gesture::RuleList& { return rules; });
  gesture::DirectionRecognizer recognizer(
      [&](const std::string& direction) { controller.writeDirection(direction); });
  const QRectF screen = ui::mainScreenFrame();
  const std::vector<QPointF> path = trail(screen, 10000);

  // One gesture of 1000 drags per sample, the overlay shown as during a real gesture.
  constexpr int kDragsPerSample = 1000;
  const Spread drag = measure(200, [&] {
    controller.reinitWindow();
    controller.handleMouseEvent({GestureEvent::Type::kRightMouseDown, path[0]});
    recognizer.setLastLocation(path[0]);
    controller.handleMouseEvent({GestureEvent::Type::kRightMouseDragged, path[1]});
    platform::runMainLoopUntil([&] { return controller.window().isVisible(); }, 2000);
    const auto start = Clock::now();
    for (int i = 0; i < kDragsPerSample; ++i) {
      const QPointF& point = path[static_cast<size_t>(i % 10000)];
      controller.handleMouseEvent({GestureEvent::Type::kRightMouseDragged, point});
      recognizer.updateDirections(point);
    }
    const double each = microseconds(Clock::now() - start) / kDragsPerSample;
    controller.handleMouseEvent({GestureEvent::Type::kRightMouseUp, path[0]});
    recognizer.clearDirection();
    return each;
  });
  std::printf(
      "drag event, recognition and trail bookkeeping: median %.3f us, p90 %.3f us "
      "(target <= 2 us)\n",
      drag.median, drag.p90);

  // The tap callback for one drag on a fake desktop, so that nothing but the agent's own work is
  // timed: with the drags spaced as a pointer reports them and the event loop running between
  // (the overlay's frames are shaped and painted there, untimed, and leave the caches cold), and
  // with the drags back to back.
  gesture::FakeGesturePlatform desktop;
  desktop.front_identifier = kBrowser;
  BrowserInFront front(desktop);
  gesture::GestureStateMachine tap(front, desktop, recognizer, controller,
                                   [&]() -> gesture::RuleList& { return rules; });
  const auto printTap = [&](const char* how, const TapRun& run) {
    const Spread callback = spreadOf(run.times);
    std::printf(
        "tap callback, one drag with recognition, %s: median %.3f us, p99 %.3f us "
        "(target <= 2 us); system queries during %zu drags: %d, during %zu presses: %d\n",
        how, callback.median, callback.p99, run.times.size(), run.drag_queries, run.presses,
        run.press_queries);
  };
  double tap_at_125_hz = 0;
  for (const int rate : {1000, 125}) {
    const auto gap = std::chrono::microseconds(1000000 / rate);
    const std::string how = "one every " + std::to_string(gap.count()) + " us (a " +
                            std::to_string(rate) + " Hz pointer), the event loop running between";
    const TapRun run = timeTapDrags(tap, desktop, path, [gap] { runEventLoopFor(gap); });
    printTap(how.c_str(), run);
    if (rate == 125) {
      tap_at_125_hz = spreadOf(run.times).median;
    }
  }
  printTap("back to back", timeTapDrags(tap, desktop, path, [] {}));
  // What the same waits cost alone: one read of the screen's geometry, timed like a drag.
  const Spread wake = measure(2000, [] {
    runEventLoopFor(std::chrono::microseconds(8000));
    const auto start = Clock::now();
    volatile int height = QGuiApplication::primaryScreen()->geometry().height();
    static_cast<void>(height);
    return microseconds(Clock::now() - start);
  });
  std::printf(
      "for scale, one read of the screen geometry after the same 8000 us wait: median %.3f us, "
      "p99 %.3f us\n",
      wake.median, wake.p99);
  // No program of the distribution taps a pointer: the peer is the cheapest thing a callback
  // can do after the same wait, one read of the screen's geometry.
  bench::printTableRow("Strokely: tap callback per drag at a 125 Hz pointer (median)",
                       bench::format("%.3f us", tap_at_125_hz),
                       bench::format("%.3f us (one screen read)", wake.median),
                       bench::format("%.2fx", tap_at_125_hz / wake.median), "<= 2 us",
                       tap_at_125_hz <= 2.0);

  // The overlay holding a 10 000-point trail and a note box; each frame adds one drag point.
  const auto startGesture = [&] {
    controller.handleMouseEvent({GestureEvent::Type::kRightMouseDown, path[0]});
    for (const QPointF& point : path) {
      controller.handleMouseEvent({GestureEvent::Type::kRightMouseDragged, point});
    }
    controller.writeDirection("LD");
  };
  gesture::CanvasView& canvas = controller.canvas();
  QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
  const auto paintOnce = [&] {
    target.fill(Qt::transparent);
    QPainter painter(&target);
    const auto start = Clock::now();
    canvas.drawRect(painter);
    painter.end();
    return microseconds(Clock::now() - start);
  };
  size_t next = 0;
  const auto nextDrag = [&] {
    controller.handleMouseEvent(
        {GestureEvent::Type::kRightMouseDragged, path[next++ % path.size()] + QPointF(1, 1)});
  };
  startGesture();
  paintOnce();
  const Spread paint = measure(200, [&] {
    nextDrag();
    return paintOnce();
  });
  std::printf(
      "paint of a frame, %zu-point trail on %dx%d: median %.2f ms, p90 %.2f ms "
      "(target <= 4 ms)\n",
      canvas.points().size(), canvas.width(), canvas.height(), paint.median / 1000,
      paint.p90 / 1000);
  const Spread shape = measure(200, [&] {
    nextDrag();
    const auto start = Clock::now();
    canvas.drawnRegion();
    return microseconds(Clock::now() - start);
  });
  std::printf("window shape of a frame, same trail: median %.2f ms, p90 %.2f ms\n",
              shape.median / 1000, shape.p90 / 1000);
  const Spread cold = measure(10, [&] {
    startGesture();
    return paintOnce();
  });
  std::printf("first paint of a whole 10000-point trail: median %.2f ms, p90 %.2f ms\n",
              cold.median / 1000, cold.p90 / 1000);
  // The peer is one frame of a 60 Hz screen, which the paint has to fit in.
  bench::printTableRow("Strokely: first paint of a whole 10 000-point trail (median)",
                       bench::format("%.2f ms", cold.median / 1000), "16.7 ms (a 60 Hz frame)",
                       bench::format("%.2fx", cold.median / 1000 / 16.7), "<= 16 ms",
                       cold.median / 1000 <= 16.0);
  return 0;
}
