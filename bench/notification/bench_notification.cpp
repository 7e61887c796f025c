// How fast a chat event becomes a popup on the screen, and what a flood of events costs.
//
// 1. Event text handed to the library -> popup painted on the X server (the paint's pixels
//    flushed and the server's round trip done): the first showing of a new slot (map, expose,
//    paint) and a repaint of a slot already shown. Target: reused slot within one frame (16 ms)
//    at p99. In the same run, notify-send -> the window of a real notification daemon (dunst, on
//    the same X server) mapped, and the ratio.
// 2. Ten thousand events in one second from a host thread: the longest stretch the main thread
//    was busy, the windows per slot, the chimes that reached a real sound server, and the memory
//    after a second burst.

#include <glib.h>
#include <unistd.h>

#include <QtGui/qguiapplication_platform.h>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/proc_status.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/ui/application.h"
#include "tests/support/child_process.h"
#include "tests/support/sound_server.h"
#include "trellis/chat/notification_manager.h"
#include "trellis/chat/notification_view.h"
#include "trellis/chat/notification_wnd.h"
#include "trellis/chat/vokko_controller.h"
#include "trellis/core/controller.h"
#include "trellis/trellis.h"

// Xlib last: its macros would break the headers above.
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;
using test_support::ChildProcess;

double millisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Percentiles {
  double p50 = 0;
  double p99 = 0;
};

Percentiles percentiles(std::vector<double> samples) {
  if (samples.empty()) {
    return {};
  }
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2],
          samples[std::min(samples.size() - 1, samples.size() * 99 / 100)]};
}

std::string taskEvent(int i) {
  return R"({"type":801001,"data":{"user_name":"韩梅","gid":5,"subject":"第)" + std::to_string(i) +
         R"(条报告","content":"已提交","task_id":)" + std::to_string(i) + R"(,"unreads":)" +
         std::to_string(i % 120 + 1) + "}}";
}

std::string burstEvent(int i) {
  switch (i % 3) {
    case 0:
      return taskEvent(i);
    case 1:
      return R"({"type":23,"data":{"body_message":"通知)" + std::to_string(i) +
             R"(","gp_name":"全员群","unread":)" + std::to_string(i % 50 + 1) + "}}";
    default:
      return R"({"type":801003,"data":{"unreads":)" + std::to_string(i % 9 + 1) +
             R"(,"gp_name":"研发部","subject":"维护)" + std::to_string(i) + R"("}})";
  }
}

// Notes the moment a popup's paint has reached the X server: a task posted from the paint runs
// after the backing store's flush, and a round trip makes sure the server has it.
class PaintProbe : public QObject {
 public:
  explicit PaintProbe(Display* display) : display_(display) { qApp->installEventFilter(this); }
  void arm() {
    painted_ = false;
    armed_ = true;
  }
  bool painted() const { return painted_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (armed_ && event->type() == QEvent::Paint &&
        qobject_cast<trellis::NotificationView*>(watched)) {
      armed_ = false;
      platform::postToMain([this] {
        XSync(display_, False);
        painted_ = true;
      });
    }
    return false;
  }

 private:
  Display* display_;
  bool armed_ = false;
  bool painted_ = false;
};

Display* qtDisplay() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->display() : nullptr;
}

int countNotificationWindows() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    count += qobject_cast<trellis::NotificationWnd*>(widget) != nullptr;
  }
  return count;
}

// dunst on the session bus and the X server; notify-send -> its window mapped.
std::vector<double> measureDunst(int samples) {
  std::vector<double> millis;
  ChildProcess dunst("/usr/bin/dunst", {}, {}, true);
  Display* display = XOpenDisplay(nullptr);
  if (!dunst.started() || !display) {
    return millis;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  usleep(500 * 1000);  // dunst claims the bus name
  const auto waitFor = [&](int type, double timeout_ms) {
    const auto start = Clock::now();
    while (millisSince(start) < timeout_ms) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == type) {
          return true;
        }
      }
      usleep(200);
    }
    return false;
  };
  for (int i = 0; i < samples; ++i) {
    const auto start = Clock::now();
    ChildProcess send("/usr/bin/notify-send", {"-t", "150", "李雷", "晚上一起吃饭吗？"});
    if (!waitFor(MapNotify, 3000)) {
      break;
    }
    millis.push_back(millisSince(start));
    send.waitForExit(std::chrono::seconds(3));
    waitFor(UnmapNotify, 3000);
  }
  XCloseDisplay(display);
  return millis;
}

struct BurstResult {
  double longest_busy_ms = 0;
  int windows = 0;
  size_t chimes = 0;
  double seconds = 0;
};

// Ten thousand events spread over one second from a host thread; a 1 ms GLib timer on the main
// thread measures how long the loop was kept from it.
BurstResult burst(const test_support::SoundServer& sound) {
  constexpr int kEvents = 10000;
  const size_t chimes_before = sound.streams();
  std::atomic<bool> sent{false};
  double send_seconds = 0;
  std::thread host([&] {
    const auto start = Clock::now();
    for (int i = 0; i < kEvents; ++i) {
      if (i % 3 == 2 && i % 2 == 0) {
        const std::string chat = R"({"unreadCount":)" + std::to_string(i % 150) +
                                 R"(,"key":"g_1","title":"李雷","content":"消息)" +
                                 std::to_string(i) + R"(","gid":1})";
        onVokkoNotification(chat.c_str(), static_cast<int32_t>(chat.size()));
      } else {
        onReceiveBrowserMsg(1, burstEvent(i).c_str());
      }
      const auto due = start + std::chrono::microseconds(100 * (i + 1));
      std::this_thread::sleep_until(due);
    }
    send_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sent = true;
  });
  struct Gap {
    Clock::time_point last = Clock::now();
    double longest = 0;
  } gap;
  const guint timer = g_timeout_add(
      1,
      [](gpointer data) -> gboolean {
        auto* gap = static_cast<Gap*>(data);
        const auto now = Clock::now();
        gap->longest = std::max(
            gap->longest, std::chrono::duration<double, std::milli>(now - gap->last).count() - 1);
        gap->last = now;
        return G_SOURCE_CONTINUE;
      },
      &gap);
  platform::runMainLoopUntil([&] { return sent.load(); }, 60000);
  // The events still queued are handled too.
  platform::runMainLoopUntil([] { return false; }, 1500);
  g_source_remove(timer);
  host.join();
  BurstResult result;
  result.longest_busy_ms = gap.longest;
  result.windows = countNotificationWindows();
  result.chimes = sound.streams() - chimes_before;
  result.seconds = send_seconds;
  return result;
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_notification: needs an X server (./x bench provides one)\n");
    return 0;
  }
  // Quiet: the benchmark's figures on standard output, not the library's log and message lines.
  platform::setLogSink([](const std::string&) {});
  const int results_fd = dup(STDOUT_FILENO);
  if (results_fd < 0 || !std::freopen("/dev/null", "w", stdout)) {
    return 1;
  }
  test_support::SoundServer sound;
  setenv("PULSE_SERVER", sound.address().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  platform::markMainThread();
  ui::ensureApplication();
  Display* display = qtDisplay();
  if (!display) {
    dprintf(results_fd, "bench_notification: Qt runs without X11\n");
    return 0;
  }
  const std::string bundle = platform::executableDirectory() + "/../../TrellisResources.bundle";
  trellis::Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + bundle + R"("})");
  platform::runMainLoopUntil([] { return trellis::Controller::getInstance().global_info_(); },
                             5000);
  onReceiveBrowserMsg(6, R"({"is_audio":1})");

  PaintProbe probe(display);
  const auto untilPainted = [&] {
    return platform::runMainLoopUntil([&] { return probe.painted(); }, 5000);
  };

  // New slots: a manager of its own each time, so that every record maps a new window.
  std::vector<double> new_slot;
  for (int i = 0; i < 40; ++i) {
    auto manager = std::make_unique<trellis::NotificationManager>();
    trellis::VokkoController vokko(platform::Settings::fromOverrides({}), *manager);
    probe.arm();
    const auto start = Clock::now();
    vokko.onVokkoLongConnectMsg(taskEvent(i));
    if (untilPainted()) {
      new_slot.push_back(millisSince(start));
    }
    manager.reset();
    platform::runMainLoopUntil([] { return false; }, 30);
  }

  // The library's own slot, shown again and again through the exported entry point.
  std::vector<double> reused;
  for (int i = 0; i < 330; ++i) {
    probe.arm();
    const auto start = Clock::now();
    onReceiveBrowserMsg(1, taskEvent(1000 + i).c_str());
    if (untilPainted() && i >= 30) {
      reused.push_back(millisSince(start));
    }
    platform::runMainLoopUntil([] { return false; }, 2);
  }

  const Percentiles first = percentiles(new_slot);
  const Percentiles again = percentiles(reused);
  dprintf(results_fd,
          "event -> popup painted, new slot     p50 %7.2f ms   p99 %7.2f ms   (%zu samples)\n",
          first.p50, first.p99, new_slot.size());
  dprintf(results_fd,
          "event -> popup painted, reused slot  p50 %7.2f ms   p99 %7.2f ms   (%zu samples)   %s\n",
          again.p50, again.p99, reused.size(), again.p99 <= 16.0 ? "ok" : "ABOVE TARGET (16 ms)");

  const std::vector<double> dunst_samples = measureDunst(20);
  if (dunst_samples.empty()) {
    dprintf(results_fd,
            "notify-send -> dunst window mapped   not measured (dunst did not start or show)\n");
  } else {
    const Percentiles dunst = percentiles(dunst_samples);
    dprintf(results_fd,
            "notify-send -> dunst window mapped   p50 %7.2f ms   p99 %7.2f ms   (%zu samples)\n",
            dunst.p50, dunst.p99, dunst_samples.size());
    dprintf(results_fd, "ratio dunst / ours at p50: new slot %.1f, reused slot %.1f\n",
            dunst.p50 / first.p50, dunst.p50 / again.p50);
  }

  const BurstResult one = burst(sound);
  const double after_one = bench::statusMiB("/proc/self/status", "VmRSS");
  const BurstResult two = burst(sound);
  const double after_two = bench::statusMiB("/proc/self/status", "VmRSS");
  for (const BurstResult* r : {&one, &two}) {
    dprintf(
        results_fd,
        "burst of 10000 events: longest main-thread stall %.2f ms (%s), notification windows %d, "
        "chimes %zu, sent in %.2f s\n",
        r->longest_busy_ms, r->longest_busy_ms <= 16.0 ? "ok" : "ABOVE 16 ms", r->windows,
        r->chimes, r->seconds);
  }
  dprintf(results_fd,
          "resident memory after the first burst %.1f MiB, after the second %.1f MiB (%+.1f MiB)\n",
          after_one, after_two, after_two - after_one);
  return 0;
}
