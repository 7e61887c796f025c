#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Xlib last: its macros would break the headers above.
#include <X11/Xlib.h>

// Watches the X server from a connection of its own, on a thread of its own, for the moment
// each client's top-level window is first exposed. It hears every window created on the root
// window (SubstructureNotify) and asks for the new window's Expose and structure events at
// once. A window is a client's top level when the window manager reparents it into a frame, or
// when it is mapped on the root window past the window manager (override-redirect); the
// window manager's own frames are neither. An override-redirect window becomes viewable in the
// request that maps it, where the server sends its Expose too, so its MapNotify on the root
// window counts as its first Expose (the window may be mapped before this connection has asked
// for its Expose). Times are CLOCK_MONOTONIC, read as each event arrives.
class ExposeWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  ExposeWatcher();
  ~ExposeWatcher();
  ExposeWatcher(const ExposeWatcher&) = delete;
  ExposeWatcher& operator=(const ExposeWatcher&) = delete;

  bool isWatching() const { return display_ != nullptr; }

  // When a client's top level was first exposed at or after `since` (after being mapped);
  // nothing when none was within `timeout`.
  std::optional<Clock::time_point> waitForExpose(Clock::time_point since,
                                                 std::chrono::milliseconds timeout);
  // Asks every client top level now shown to close, as the window manager's close button asks
  // (WM_DELETE_WINDOW), and waits until none is shown; false when some still is after
  // `timeout`.
  bool closeShownWindows(std::chrono::milliseconds timeout);
  // Waits until no client top level is shown; false after `timeout`.
  bool waitUntilNoneShown(std::chrono::milliseconds timeout);

 private:
  struct Tracked {
    bool client = false;   // a client's top level, not a frame of the window manager
    bool shown = false;    // mapped, not yet unmapped
    bool exposed = false;  // exposed since it was last mapped
  };

  void run();
  void handle(const XEvent& event, Clock::time_point at);
  void noteExposed(Tracked& tracked, Clock::time_point at);
  std::vector<Window> shownClients() const;

  Display* display_ = nullptr;   // read by the watcher thread only
  Display* requests_ = nullptr;  // the closing requests, from the caller's thread
  Window root_ = None;
  int wake_[2] = {-1, -1};
  std::thread thread_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<Window, Tracked> windows_;
  std::vector<Clock::time_point> exposures_;
};
