// How long a window of libTrellis takes from the host's call to its first Expose on the X
// server, for every window type and chat popup, against dunst answering a notification on the
// same desktop in the same run.
//
// Cold: the first window of a new host process. The host (window_expose_host) loads the library
// with dlopen, calls OnInit and lets its GLib main loop idle for a second, as a browser that
// has just started; then one call. The peer is dunst's first popup: dunst started, its bus name
// taken, a second idle, then one Notify call.
// Warm: the same window again in the same process, after it was closed as the window
// manager's close button closes it. The peer is a running dunst and a connected client: the
// Notify call to the popup's first Expose, the notification closed before the next; its
// popups come between the library's windows.
// Also the first window asked for right after OnInit (no idle moment for the warm-up), against
// dunst's first popup after its idle second; dunst's first popup asked for as soon as it owns its
// bus name is printed beside it. And the longest the library held the host's loop (a 1 ms timer
// there): during the warm-up, and with a first window that came before it.
// An Xlib watcher on the root window (bench/window_expose/expose_watcher.h) notes each first
// Expose; the times are CLOCK_MONOTONIC in both processes. Rounds alternate the peer and every
// window so that the load of a shared machine falls on both. Target: each median at most the
// peer's (ratio <= 1.0).

#include <gio/gio.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/table_row.h"
#include "bench/window_expose/dunst_peer.h"
#include "bench/window_expose/expose_watcher.h"
#include "bench/window_expose/trellis_host.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The idle time of a just-started host (and of the just-started daemon) before its first window.
constexpr milliseconds kIdleAfterStart(1000);
constexpr milliseconds kExposeWait(10000);
constexpr milliseconds kCloseWait(3000);
// The pause between a window's closing and its next showing: the desktop settles.
constexpr milliseconds kSettle(150);

// One window of the library and the host call that shows it.
struct Request {
  std::string name;
  std::string line;     // a call line of window_expose_host
  std::string prelude;  // a call that must come first (after OnInit), or ""
};

struct Series {
  std::vector<double> millis;
  int missed = 0;

  void add(std::optional<double> value) {
    if (value) {
      millis.push_back(*value);
    } else {
      ++missed;
    }
  }
  void addSpan(std::optional<Clock::time_point> from, std::optional<Clock::time_point> to) {
    add(from && to
            ? std::optional<double>(std::chrono::duration<double, std::milli>(*to - *from).count())
            : std::nullopt);
  }
  double median() const { return quantile(0.5); }
  double quantile(double q) const {
    if (millis.empty()) {
      return 0;
    }
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
  }
};

int envInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text ? std::max(1, std::atoi(text)) : fallback;
}

const nlohmann::json& messageSample(const nlohmann::json& samples, int type, const char* name) {
  for (const auto& row : samples.at("messages")) {
    if (row.at("type") == type) {
      for (const auto& sample : row.at("samples")) {
        if (sample.at("name") == name) {
          return sample.at("text");
        }
      }
    }
  }
  throw std::out_of_range(std::string("no message sample ") + name);
}

std::string messageLine(const nlohmann::json& samples, int type, const char* name) {
  return "message\t" + std::to_string(type) + "\t" + messageSample(samples, type, name).dump();
}

// The first sample of every window type and of each chat popup slot, from the workbench's
// samples: a message popup, a task event and a group notice (three windows of their own). The
// transfer tip shows only while a transfer runs: its status comes first.
std::vector<Request> requestsFromSamples(const nlohmann::json& samples) {
  std::vector<Request> requests;
  for (const auto& row : samples.at("windows")) {
    const int type = row.at("type");
    const auto& sample = row.at("samples").at(0);
    requests.push_back({row.at("name").get<std::string>() + " (type " + std::to_string(type) + ")",
                        "show\t" + std::to_string(type) + "\t" +
                            sample.at("wnd_init_param").dump() + "\t" +
                            sample.at("extra_param").dump(),
                        type == 12 ? messageLine(samples, 3, "downloading") : ""});
  }
  requests.push_back(
      {"chat message popup", "chat\t" + samples.at("notifications").at(0).at("text").dump(), ""});
  requests.push_back({"chat task popup", messageLine(samples, 1, "task"), ""});
  requests.push_back({"chat group notice popup", messageLine(samples, 1, "group notice"), ""});
  return requests;
}

void sleepFor(milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

// The figures of one window (or of the peer): its first showing after the idle second, its
// showings again, and its first showing right after OnInit, before any idle moment.
struct ShowSeries {
  Series cold;
  Series warm;
  Series at_once;
};
// The longest the library held the host's loop, per host.
struct LoopHolds {
  Series after_init;  // the idle second after OnInit
  Series first_show;  // the first showing after that second, until its Expose
  Series at_once;     // a first showing right after OnInit, until its Expose
};

// A new host with the library initialised and the request's prelude made.
bool startHost(TrellisHost& host, const Request& request) {
  const std::string init = nlohmann::json{
      {"resource_bundle_path", TRELLIS_BUNDLE},
      {"browser_version",
       "125.0.6422.61"}}.dump();
  return host.isReady() && host.call("init\t" + init) &&
         (request.prelude.empty() || host.call(request.prelude));
}

void showAndWait(ExposeWatcher& watcher, TrellisHost& host, const Request& request, Series& into) {
  const auto called = host.call(request.line);
  into.addSpan(called, called ? watcher.waitForExpose(*called, kExposeWait) : std::nullopt);
}

// A new host: OnInit, the idle second, the first window (cold), then `warm_shows` showings of
// the same window, each after the last was closed.
void measureTrellis(ExposeWatcher& watcher,
                    const Request& request,
                    int warm_shows,
                    ShowSeries& series,
                    LoopHolds& holds) {
  TrellisHost host(WINDOW_EXPOSE_HOST, TRELLIS_LIBRARY);
  if (!startHost(host, request)) {
    series.cold.add(std::nullopt);
    return;
  }
  sleepFor(kIdleAfterStart);
  holds.after_init.add(host.longestHold());
  showAndWait(watcher, host, request, series.cold);
  holds.first_show.add(host.longestHold());
  for (int i = 0; i < warm_shows; ++i) {
    watcher.closeShownWindows(kCloseWait);
    sleepFor(kSettle);
    showAndWait(watcher, host, request, series.warm);
  }
  watcher.closeShownWindows(kCloseWait);
}

// A new host whose first window is asked for right after OnInit: it does all the first
// window's setup itself, as with no warm-up.
void measureTrellisAtOnce(ExposeWatcher& watcher,
                          const Request& request,
                          ShowSeries& series,
                          LoopHolds& holds) {
  TrellisHost host(WINDOW_EXPOSE_HOST, TRELLIS_LIBRARY);
  if (!startHost(host, request)) {
    series.at_once.add(std::nullopt);
    return;
  }
  showAndWait(watcher, host, request, series.at_once);
  holds.at_once.add(host.longestHold());
  watcher.closeShownWindows(kCloseWait);
}

// One notification of a running dunst, from the Notify call to its popup's first Expose; closed
// before the call returns.
void measureDunstPopup(ExposeWatcher& watcher, DunstPeer& dunst, Series& into) {
  const Clock::time_point called = Clock::now();
  const uint32_t id = dunst.notify("李雷", "晚上一起吃饭吗？");
  into.addSpan(called, id ? watcher.waitForExpose(called, kExposeWait) : std::nullopt);
  dunst.close(id);
  watcher.waitUntilNoneShown(kCloseWait);
  sleepFor(kSettle);
}

// A new dunst whose first popup is asked for as soon as it owns its bus name.
void measureDunstAtOnce(ExposeWatcher& watcher, GDBusConnection* bus, Series& into) {
  DunstPeer daemon(bus);
  if (!daemon.isReady()) {
    into.add(std::nullopt);
    return;
  }
  measureDunstPopup(watcher, daemon, into);
}

std::string figure(const Series& series) {
  return series.millis.empty() ? "not measured" : bench::format("%.1f ms", series.median());
}

// `peer_note` follows the peer's figure.
void printRow(const std::string& measure,
              const Series& ours,
              const Series& peer,
              bool cold,
              const std::string& peer_note = "") {
  const bool measured = !ours.millis.empty() && !peer.millis.empty();
  const double ratio = measured ? ours.median() / peer.median() : 0;
  bench::printTableRow(
      measure, figure(ours),
      figure(peer) + (cold ? " dunst, first popup" : " dunst, running") + peer_note,
      measured ? bench::format("%.2fx", ratio) : "-", "<= 1.0x dunst",
      measured && ours.missed == 0 && ratio <= 1.0);
}

void printDetail(const char* what, const std::string& name, const Series& series) {
  std::printf(
      "%-5s %-40s median %7.1f ms  p90 %7.1f ms  min %7.1f ms  max %7.1f ms  (%zu, %d missed)\n",
      what, name.c_str(), series.median(), series.quantile(0.9), series.quantile(0),
      series.quantile(1), series.millis.size(), series.missed);
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::printf("bench_window_expose: needs an X server (./x bench provides one)\n");
    return 0;
  }
  ExposeWatcher watcher;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!watcher.isWatching() || !bus) {
    std::printf("bench_window_expose: needs an X server and a session bus\n");
    return 0;
  }
  std::ifstream samples_file(TRELLIS_SAMPLES);
  const std::vector<Request> requests =
      requestsFromSamples(nlohmann::json::parse(samples_file, nullptr, true, true));
  // BENCH_EXPOSE_ROUNDS and BENCH_EXPOSE_WARM shorten a run for a quick look.
  const int rounds = envInt("BENCH_EXPOSE_ROUNDS", 5);
  const int warm_shows = envInt("BENCH_EXPOSE_WARM", 4);
  const char* only = std::getenv("BENCH_EXPOSE_ONLY");  // a part of a window's name

  ShowSeries dunst;
  std::map<std::string, ShowSeries> ours;
  LoopHolds holds;
  for (int round = 0; round < rounds; ++round) {
    measureDunstAtOnce(watcher, bus, dunst.at_once);
    // A new dunst each round for its first popup; its warm popups come between the library's
    // windows, so that both meet the same load of the shared machine.
    DunstPeer daemon(bus);
    if (!daemon.isReady()) {
      dunst.cold.add(std::nullopt);
      continue;
    }
    sleepFor(kIdleAfterStart);
    measureDunstPopup(watcher, daemon, dunst.cold);
    for (const Request& request : requests) {
      if (!only || request.name.find(only) != std::string::npos) {
        for (int i = 0; i < warm_shows; ++i) {
          measureDunstPopup(watcher, daemon, dunst.warm);
        }
        measureTrellis(watcher, request, warm_shows, ours[request.name], holds);
        measureTrellisAtOnce(watcher, request, ours[request.name], holds);
      }
    }
  }

  printDetail("cold", "dunst", dunst.cold);
  printDetail("warm", "dunst", dunst.warm);
  printDetail("once", "dunst", dunst.at_once);
  for (const Request& request : requests) {
    if (ours.count(request.name)) {
      printDetail("cold", request.name, ours[request.name].cold);
      printDetail("warm", request.name, ours[request.name].warm);
      printDetail("once", request.name, ours[request.name].at_once);
    }
  }
  printDetail("hold", "host loop, idle second after OnInit", holds.after_init);
  printDetail("hold", "host loop, first showing", holds.first_show);
  printDetail("hold", "host loop, first showing right after OnInit", holds.at_once);
  Series at_once;  // the medians of the window types
  for (const Request& request : requests) {
    if (ours.count(request.name)) {
      printRow("first window -> exposed, cold: " + request.name, ours[request.name].cold,
               dunst.cold, true);
      printRow("window again -> exposed, warm: " + request.name, ours[request.name].warm,
               dunst.warm, false);
      // A window whose showings right after OnInit were missed misses the row.
      const Series& window_at_once = ours[request.name].at_once;
      at_once.missed += window_at_once.missed;
      if (!window_at_once.millis.empty()) {
        at_once.add(window_at_once.median());
      }
    }
  }
  // Without the idle second the first window does its setup itself: what the warm-up saves.
  printRow("first window right after OnInit -> exposed (median of the windows)", at_once,
           dunst.cold, true,
           dunst.at_once.millis.empty()
               ? ""
               : bench::format(" (%.1f ms asked at once)", dunst.at_once.median()));
  // The warm-up's steps run in the host's idle moments; its longest step (the GUI application)
  // must hold the loop no longer than a first window that came before the warm-up does.
  const bool held = !holds.after_init.millis.empty() && !holds.at_once.millis.empty();
  const double ratio = held ? holds.after_init.quantile(0.9) / holds.at_once.quantile(0.9) : 0;
  bench::printTableRow(
      "OnInit's idle warm-up: longest hold of the host's loop (p90 of hosts)",
      bench::format("%.1f ms", holds.after_init.quantile(0.9)),
      bench::format("%.1f ms, first window right after OnInit", holds.at_once.quantile(0.9)),
      held ? bench::format("%.2fx", ratio) : "-", "<= 1.0x", held && ratio <= 1.0);
  g_object_unref(bus);
  return 0;
}
