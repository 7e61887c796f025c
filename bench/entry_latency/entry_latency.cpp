// Time from call to return of each exported entry point of libTrellis, measured from a host
// thread while the main thread is kept busy. Prints p50 and p99 per entry point (target: p99 of
// at most 20 microseconds: the host's threads are never blocked).

#include <glib.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "trellis/trellis.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCalls = 2000;
// Results go to the original standard output; the library's own message lines do not.
int results_fd = 1;

int ignoreCallback(int32_t, const char*, int32_t, void*) {
  return 0;
}

struct Entry {
  const char* name;
  std::function<void()> call;
};

void measure(const Entry& entry) {
  std::vector<double> micros;
  micros.reserve(kCalls);
  for (int i = 0; i < kCalls; ++i) {
    const auto start = Clock::now();
    entry.call();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  const double p50 = micros[micros.size() / 2];
  const double p99 = micros[micros.size() * 99 / 100];
  dprintf(results_fd, "%-28s p50 %8.2f us   p99 %8.2f us   %s\n", entry.name, p50, p99,
          p99 <= 20.0 ? "ok" : "ABOVE TARGET");
}

}  // namespace

int main() {
  // A browser brings an allocator that keeps freed pages; glibc's default trims each thread's
  // heap on free and regrows it with mprotect, which would be measured here instead of the
  // library. Keep the pages, as the host's allocator would.
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TOP_PAD, 64 * 1024 * 1024);
  // The gesture settings call would start the real agent on the desktop.
  setenv("TRELLIS_SETTINGS", TRELLIS_NO_HELPERS_SETTINGS, 0);
  results_fd = dup(STDOUT_FILENO);
  if (!std::freopen("/dev/null", "w", stdout)) {
    return 1;
  }
  std::atomic<bool> done{false};
  const std::string init = R"({"resource_bundle_path":"/tmp/none","browser_version":"1.0"})";
  const std::string placement = R"({"x":100,"y":200,"w":360,"h":600})";
  const std::vector<Entry> entries = {
      {"OnInit", [&] { OnInit(init.c_str()); }},
      {"onLoginStatusChange", [] { onLoginStatusChange(1, "session=bench", 13, 42); }},
      {"showWindow (ignored type)",
       [&] { showWindow(11, placement.c_str(), 0, "{}", 0, ignoreCallback, nullptr); }},
      {"closeWindow", [] { closeWindow(5); }},
      {"showVokkoTray", [] { showVokkoTray(ignoreCallback, nullptr); }},
      {"closeVokkoTray", [] { closeVokkoTray(); }},
      {"sendUnreadMsgNum", [] { sendUnreadMsgNum(3); }},
      {"onVokkoNotification", [] { onVokkoNotification("{\"a\":1}", 7); }},
      {"onReceiveBrowserMsg", [] { onReceiveBrowserMsg(2, "{}"); }},
      {"updateCloudCollectionData",
       [] { updateCloudCollectionData("https://a.example/", 1, 2, 3, 4, 5); }},
      {"initCapture", [] { initCapture(ignoreCallback); }},
      {"showCaptureWindow", [] { showCaptureWindow(1); }},
      {"closeCaptureWindow", [] { closeCaptureWindow(); }},
      {"updateCaptureSetting", [] { updateCaptureSetting("{}"); }},
      {"openZelkPlayer", [] { openZelkPlayer("pick"); }},
      {"closeVideoPlayer", [] { closeVideoPlayer(); }},
      {"setVersionUpdateUrl", [] { setVersionUpdateUrl("http://127.0.0.1:1/none"); }},
      {"setMouseGestureConfig", [] { setMouseGestureConfig("{}"); }},
  };

  std::thread host([&] {
    // One unmeasured round first: the first calls create the library's threads and queues.
    for (const Entry& entry : entries) {
      for (int i = 0; i < 100; ++i) {
        entry.call();
      }
    }
    for (const Entry& entry : entries) {
      measure(entry);
    }
    done = true;
  });
  // The main thread stays busy: each iteration works for a millisecond before looking at the
  // queue again, as a loaded browser UI thread would.
  while (!done) {
    const auto busy_until = Clock::now() + std::chrono::milliseconds(1);
    while (Clock::now() < busy_until) {
    }
    g_main_context_iteration(nullptr, FALSE);
  }
  host.join();
  return 0;
}
