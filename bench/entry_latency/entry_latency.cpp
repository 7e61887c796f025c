// Time from call to return of each exported entry point of libTrellis, liblumora and
// libaccount_agent that logs its call, measured from a host
// thread while the main thread is kept busy, in two ways: calls spaced 1 ms apart with the
// caches evicted between them, as a browser makes them, and back to back with hot caches.
// Target: p99 of at most 20 microseconds and p50 of at most 2 (the host's threads are never
// blocked). The peer is the same call with the library's logging off (TRELLIS_LOG=off), measured
// in a second process of this program in the same run. BENCH_ENTRY_ONLY=TEXT measures only the
// entry points whose names hold TEXT.

#include <dlfcn.h>
#include <glib.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "account_agent/account_agent.h"
#include "bench/table_row.h"
#include "trellis/trellis.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHotCalls = 2000;
constexpr int kSpacedCalls = 400;
constexpr auto kSpacing = std::chrono::milliseconds(1);
// Eight times a core's L2 (and an eighth of the shared L3): what a browser thread's other work
// between two calls leaves of the library's lines.
constexpr size_t kEvictBytes = 4 * 1024 * 1024;
constexpr double kTargetP99 = 20.0;
constexpr double kTargetP50 = 2.0;
constexpr char kFiguresFlag[] = "--figures";

int ignoreCallback(int32_t, const char*, int32_t, void*) {
  return 0;
}

struct Entry {
  const char* name;
  std::function<void()> call;
};

struct Figures {
  double p50 = 0;
  double p99 = 0;
};

Figures percentiles(std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  return {micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

double timedCall(const Entry& entry) {
  const auto start = Clock::now();
  entry.call();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

Figures backToBack(const Entry& entry) {
  std::vector<double> micros;
  micros.reserve(kHotCalls);
  for (int i = 0; i < kHotCalls; ++i) {
    micros.push_back(timedCall(entry));
  }
  return percentiles(std::move(micros));
}

Figures spaced(const Entry& entry, std::vector<unsigned char>& evict) {
  std::vector<double> micros;
  micros.reserve(kSpacedCalls);
  for (int i = 0; i < kSpacedCalls; ++i) {
    const auto next = Clock::now() + kSpacing;
    for (size_t at = 0; at < evict.size(); at += 64) {
      evict[at] = static_cast<unsigned char>(evict[at] + 1);
    }
    std::this_thread::sleep_until(next);
    micros.push_back(timedCall(entry));
  }
  return percentiles(std::move(micros));
}

// A function of a library opened with dlopen; the bench cannot go on without it.
template <typename Function>
Function* symbol(const char* library, const char* name) {
  static void* const lumora = dlopen(LUMORA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  static void* const account = dlopen(ACCOUNT_AGENT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  void* handle = std::strcmp(library, "lumora") == 0 ? lumora : account;
  void* found = handle ? dlsym(handle, name) : nullptr;
  if (!found) {
    std::abort();
  }
  return reinterpret_cast<Function*>(found);
}

using ViewerCallback = void (*)(int command, const char* data, size_t length);

void ignoreAccountInfo(int32_t, int32_t, const char*, int32_t, const char*, int32_t) {}
void ignoreViewer(int, const char*, size_t) {}

std::vector<Entry> entries() {
  static const std::string init = R"({"resource_bundle_path":"/tmp/none","browser_version":"1.0"})";
  // What a browser passes: a placement and a long parameter object, as the logged lines carry.
  static const std::string placement = R"({"x":100,"y":200,"w":360,"h":600})";
  static const std::string extra = [] {
    std::string text = R"({"is_private":false,"user_info":{"user_name":"li","items":[)";
    for (int i = 0; i < 40; ++i) {
      text += R"({"url":"https://page.example/item/)" + std::to_string(i) + R"(","n":1},)";
    }
    text += R"({}]}})";
    return text;
  }();
  static const std::string chat_event =
      R"({"type":"chat","data":{"from":"friend","text":")" + std::string(600, 'c') + R"("}})";
  return {
      {"OnInit", [] { OnInit(init.c_str()); }},
      {"onLoginStatusChange", [] { onLoginStatusChange(1, "session=bench-cookie", 20, 42); }},
      {"showWindow (ignored type)",
       [] { showWindow(11, placement.c_str(), 0, extra.c_str(), 0, ignoreCallback, nullptr); }},
      {"closeWindow", [] { closeWindow(5); }},
      {"showVokkoTray", [] { showVokkoTray(ignoreCallback, nullptr); }},
      {"closeVokkoTray", [] { closeVokkoTray(); }},
      {"sendUnreadMsgNum", [] { sendUnreadMsgNum(3); }},
      {"onVokkoNotification", [] { onVokkoNotification(chat_event.c_str(), 7); }},
      {"onReceiveBrowserMsg", [] { onReceiveBrowserMsg(2, "{}"); }},
      {"updateCloudCollectionData",
       [] { updateCloudCollectionData("https://a.example/", 1, 2, 3, 4, 5); }},
      {"openZelkPlayer", [] { openZelkPlayer("pick"); }},
      {"closeVideoPlayer", [] { closeVideoPlayer(); }},
      {"setVersionUpdateUrl", [] { setVersionUpdateUrl("http://127.0.0.1:1/none"); }},
      // The viewer is given a text as long as a real list, which the call copies and logs whole,
      // but which it refuses on the main thread (the top level is not an object): a window for
      // each call would still be opening when the next calls come, which no browser makes.
      {"lumora showWindow",
       [] {
         static const std::string refused_list = "[" + extra + "]";
         static auto* show =
             symbol<void(const char*, int32_t, const char*, int32_t, ViewerCallback)>("lumora",
                                                                                      "showWindow");
         show(refused_list.c_str(), 0, "UID=bench-viewer; CID=bench-viewer-cid", 0, ignoreViewer);
       }},
      {"account login_from_cookie",
       [] {
         static auto* login = symbol<void(const char*)>("account", "login_from_cookie");
         login("UID=bench-account; CID=bench-account-cid");
       }},
      {"account get_user_info",
       [] {
         static auto* get =
             symbol<void(int32_t, int32_t, AccountInfoCallback)>("account", "get_user_info");
         get(0, 0, ignoreAccountInfo);
       }},
      // Last: with no capture tool or gesture agent to run, these calls look for one and try
      // to start it on the main thread (reading /proc, spawning), which the calls after them
      // would meet.
      {"initCapture", [] { initCapture(ignoreCallback); }},
      {"showCaptureWindow", [] { showCaptureWindow(1); }},
      {"closeCaptureWindow", [] { closeCaptureWindow(); }},
      {"updateCaptureSetting", [] { updateCaptureSetting("{}"); }},
      {"setMouseGestureConfig", [] { setMouseGestureConfig("{}"); }},
  };
}

using Results = std::map<std::string, std::pair<Figures, Figures>>;  // spaced, back to back

// False for an entry point that BENCH_ENTRY_ONLY leaves out.
bool measured(const Entry& entry) {
  static const char* const only = std::getenv("BENCH_ENTRY_ONLY");
  return !only || std::strstr(entry.name, only);
}

// Measures every entry point from a host thread while the main thread stays busy.
Results measureAll() {
  const std::vector<Entry> list = entries();
  Results results;
  std::atomic<bool> done{false};
  std::thread host([&] {
    std::vector<unsigned char> evict(kEvictBytes, 1);
    for (const Entry& entry : list) {
      if (!measured(entry)) {
        continue;
      }
      // Unmeasured calls first: the first ones create the library's threads and queues.
      for (int i = 0; i < 100; ++i) {
        entry.call();
      }
      results[entry.name].first = spaced(entry, evict);
      results[entry.name].second = backToBack(entry);
    }
    done = true;
  });
  // Each iteration works for a millisecond before looking at the queue again, as a loaded
  // browser UI thread would.
  while (!done) {
    const auto busy_until = Clock::now() + std::chrono::milliseconds(1);
    while (Clock::now() < busy_until) {
    }
    g_main_context_iteration(nullptr, FALSE);
  }
  host.join();
  return results;
}

// What this machine charges a thread for handing work to another thread that sleeps: a
// condition variable's notify, measured as the entry points are. An entry point that starts
// work on a worker thread of its own cannot return sooner than this.
Figures wakeFloor() {
  std::mutex mutex;
  std::condition_variable wake;
  bool work = false;
  bool stop = false;
  std::thread worker([&] {
    std::unique_lock lock(mutex);
    while (!stop) {
      wake.wait(lock, [&] { return work || stop; });
      work = false;
    }
  });
  const Entry notify{"notify", [&] {
                       {
                         std::lock_guard lock(mutex);
                         work = true;
                       }
                       wake.notify_one();
                     }};
  std::vector<unsigned char> evict(kEvictBytes, 1);
  const Figures figures = spaced(notify, evict);
  {
    std::lock_guard lock(mutex);
    stop = true;
  }
  wake.notify_one();
  worker.join();
  return figures;
}

// The measurement in a process of its own, started with `log_mode` as TRELLIS_LOG: the library
// reads its settings while it loads, before main() could set them.
Results measureInProcess(const char* self, const char* log_mode) {
  const std::string command =
      std::string("TRELLIS_LOG=") + log_mode + " '" + self + "' " + kFiguresFlag;
  Results results;
  FILE* child = popen(command.c_str(), "r");
  if (!child) {
    return results;
  }
  char line[512];
  while (std::fgets(line, sizeof line, child)) {
    // name TAB spaced p50 p99 back-to-back p50 p99
    char* tab = std::strchr(line, '\t');
    if (!tab) {
      continue;
    }
    *tab = '\0';
    Figures spaced_figures;
    Figures hot_figures;
    if (std::sscanf(tab + 1, "%lf %lf %lf %lf", &spaced_figures.p50, &spaced_figures.p99,
                    &hot_figures.p50, &hot_figures.p99) == 4) {
      results[line] = {spaced_figures, hot_figures};
    }
  }
  pclose(child);
  return results;
}

void printRow(const std::string& name,
              const char* mode,
              const Figures& figures,
              const Figures* peer) {
  const bool holds = figures.p99 <= kTargetP99 && figures.p50 <= kTargetP50;
  const std::string figure =
      bench::format("p99 %.2f us", figures.p99) + bench::format(", p50 %.2f us", figures.p50);
  const std::string peer_text = peer ? bench::format("p99 %.2f us", peer->p99) +
                                           bench::format(", p50 %.2f (log off)", peer->p50)
                                     : "none (the logging-off run failed)";
  const std::string ratio =
      peer && peer->p99 > 0 ? bench::format("%.2f", figures.p99 / peer->p99) : "-";
  bench::printTableRow(name + " (" + mode + ")", figure, peer_text, ratio, "p99<=20us p50<=2us",
                       holds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kFiguresFlag) == 0) {
    // A browser brings an allocator that keeps freed pages; glibc's default trims each
    // thread's heap on free and regrows it with mprotect, which would be measured here instead
    // of the library. Keep the pages, as the host's allocator would.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    // Results go to the original standard output; the library's own message lines do not,
    // nor its log (standard error, as a browser started from a terminal keeps it).
    const int results_fd = dup(STDOUT_FILENO);
    if (results_fd < 0 || !std::freopen("/dev/null", "w", stdout) ||
        !std::freopen("/dev/null", "w", stderr)) {
      return 1;
    }
    for (const auto& [name, figures] : measureAll()) {
      dprintf(results_fd, "%s\t%f %f %f %f\n", name.c_str(), figures.first.p50, figures.first.p99,
              figures.second.p50, figures.second.p99);
    }
    return 0;
  }
  // The gesture settings call would start the real agent on the desktop, and the account
  // agent's requests go to a closed loopback port, failing at once.
  const std::string settings = std::string(TRELLIS_BINARY_DIR) + "/bench-entry-settings.json";
  if (FILE* file = std::fopen(settings.c_str(), "w")) {
    std::fprintf(file,
                 R"({"mainBundlePath":"%s/no-helpers","kUserApiHost":"http://127.0.0.1:9",)"
                 R"("kTeamSiteHost":"http://127.0.0.1:9"})",
                 TRELLIS_BINARY_DIR);
    std::fclose(file);
  }
  setenv("TRELLIS_SETTINGS", settings.c_str(), 1);
  const Figures floor = wakeFloor();
  std::printf(
      "this machine's floor: waking a sleeping thread (spaced 1 ms, cold caches) p50 %.2f us, "
      "p99 %.2f us; the entry points that start work on a worker thread of their own cannot "
      "return sooner\n",
      floor.p50, floor.p99);
  const Results results = measureInProcess(argv[0], "stderr");
  const Results peer = measureInProcess(argv[0], "off");
  for (const Entry& entry : entries()) {
    if (!measured(entry)) {
      continue;
    }
    const auto found = results.find(entry.name);
    if (found == results.end()) {
      std::printf("no figures for %s: the measuring process failed\n", entry.name);
      return 1;
    }
    const auto peer_found = peer.find(entry.name);
    const bool have_peer = peer_found != peer.end();
    printRow(entry.name, "spaced 1 ms, cold caches", found->second.first,
             have_peer ? &peer_found->second.first : nullptr);
    printRow(entry.name, "back to back", found->second.second,
             have_peer ? &peer_found->second.second : nullptr);
  }
  return 0;
}
