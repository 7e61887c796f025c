// The browser's stand-in of the window benchmark: it opens libTrellis with dlopen as a browser
// does, iterates the default GLib main context on its main thread and makes the library calls
// the benchmark writes on its standard input, one a line, from a separate host thread. For each
// call it writes "called NS" on its result descriptor, NS being CLOCK_MONOTONIC just before the
// call, in nanoseconds. Lines (fields separated by tabs, so that JSON stays whole):
//   init JSON              OnInit
//   show TYPE INIT EXTRA   showWindow
//   chat JSON              onVokkoNotification
//   message TYPE TEXT      onReceiveBrowserMsg
// and "hold", answered with "hold MS": the longest the main loop was kept from a 1 ms timer of
// the host since the last "hold" (the longest stretch the library held the host's loop).
// The end of the input ends the program.

#include <glib.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/hostkit/loaded_library.h"

namespace {

using OnInitFn = void (*)(const char*);
using ShowWindowFn = void (*)(int32_t,
                              const char*,
                              int32_t,
                              const char*,
                              int32_t,
                              int (*)(int32_t, const char*, int32_t, void*),
                              void*);
using OnVokkoNotificationFn = void (*)(const char*, int32_t);
using OnReceiveBrowserMsgFn = void (*)(int32_t, const char*);

int ignoreCallback(int32_t, const char*, int32_t, void*) {
  return 0;
}

int64_t monotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The longest gap between the runs of a 1 ms timer on the main loop, beyond its period.
class LoopHoldWatch {
 public:
  LoopHoldWatch() : last_(monotonicNanos()) { g_timeout_add(1, &LoopHoldWatch::tick, this); }
  // The longest hold since the last call, in milliseconds.
  double takeLongest() { return static_cast<double>(longest_.exchange(0)) / 1e6; }

 private:
  static gboolean tick(gpointer data) {
    auto* self = static_cast<LoopHoldWatch*>(data);
    const int64_t now = monotonicNanos();
    const int64_t held = now - self->last_ - 1000000;
    int64_t longest = self->longest_.load();
    while (held > longest && !self->longest_.compare_exchange_weak(longest, held)) {
    }
    self->last_ = now;
    return G_SOURCE_CONTINUE;
  }

  int64_t last_;  // main thread only
  std::atomic<int64_t> longest_{0};
};

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> parts;
  std::istringstream stream(line);
  for (std::string part; std::getline(stream, part, '\t');) {
    parts.push_back(part);
  }
  return parts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_expose_host LIBTRELLIS_PATH\n");
    return 2;
  }
  // Results on the original standard output; the library's own message lines go nowhere.
  const int results_fd = dup(STDOUT_FILENO);
  if (results_fd < 0 || !std::freopen("/dev/null", "w", stdout)) {
    return 1;
  }
  const LoadedLibrary trellis("libTrellis", argv[1]);
  const auto on_init = trellis.function<OnInitFn>("OnInit");
  const auto show_window = trellis.function<ShowWindowFn>("showWindow");
  const auto on_notification = trellis.function<OnVokkoNotificationFn>("onVokkoNotification");
  const auto on_message = trellis.function<OnReceiveBrowserMsgFn>("onReceiveBrowserMsg");
  if (!on_init || !show_window || !on_notification || !on_message) {
    std::fprintf(stderr, "window_expose_host: %s\n", trellis.error().c_str());
    return 1;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  LoopHoldWatch holds;
  std::thread host([&] {
    for (std::string line; std::getline(std::cin, line);) {
      const std::vector<std::string> f = fields(line);
      if (f.empty()) {
        continue;
      }
      if (f[0] == "hold") {
        dprintf(results_fd, "hold %.3f\n", holds.takeLongest());
        continue;
      }
      const int64_t called = monotonicNanos();
      if (f[0] == "init" && f.size() == 2) {
        on_init(f[1].c_str());
      } else if (f[0] == "show" && f.size() == 4) {
        show_window(std::stoi(f[1]), f[2].c_str(), static_cast<int32_t>(f[2].size()), f[3].c_str(),
                    static_cast<int32_t>(f[3].size()), ignoreCallback, nullptr);
      } else if (f[0] == "chat" && f.size() == 2) {
        on_notification(f[1].c_str(), static_cast<int32_t>(f[1].size()));
      } else if (f[0] == "message" && f.size() == 3) {
        on_message(std::stoi(f[1]), f[2].c_str());
      } else {
        dprintf(results_fd, "unknown %s\n", f[0].c_str());
        continue;
      }
      dprintf(results_fd, "called %lld\n", static_cast<long long>(called));
    }
    g_main_loop_quit(loop);
  });
  dprintf(results_fd, "ready\n");
  g_main_loop_run(loop);
  host.join();
  // The library's threads and windows stay until the process ends, as in a browser.
  _exit(0);
}
