/*
 * Times the first exposure of top-level windows by handling X events on a thread of its own. That
 * thread reads display_ and keeps windows_ and exposures_ up to date under mutex_; callers wait on
 * changed_ for that state and send their requests over requests_, so the two sides never share an
 * Xlib connection while the thread runs. An unmap ends a showing, so a window mapped again is
 * timed again.
 */
#include "bench/window_expose/expose_watcher.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>

ExposeWatcher::ExposeWatcher() {
  display_ = XOpenDisplay(nullptr);
  requests_ = XOpenDisplay(nullptr);
  if (!display_ || !requests_ || pipe2(wake_, O_CLOEXEC) != 0) {
    if (display_) {
      XCloseDisplay(display_);
      display_ = nullptr;
    }
    return;
  }
  root_ = DefaultRootWindow(display_);
  XSelectInput(display_, root_, SubstructureNotifyMask);
  // The round trip puts the root selection in force before the constructor returns, so a window
  // created afterwards is not missed.
  XSync(display_, False);
  thread_ = std::thread(&ExposeWatcher::run, this);
}

ExposeWatcher::~ExposeWatcher() {
  if (thread_.joinable()) {
    // The byte wakes poll() in run(). The join must come before display_ is closed, since the
    // thread still reads from it.
    const char stop = 0;
    (void)!write(wake_[1], &stop, 1);
    thread_.join();
  }
  for (int fd : wake_) {
    if (fd >= 0) {
      close(fd);
    }
  }
  if (display_) {
    XCloseDisplay(display_);
  }
  if (requests_) {
    XCloseDisplay(requests_);
  }
}

void ExposeWatcher::run() {
  pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    // Xlib may already hold events it has read from the socket, which poll() would not report, so
    // the queue is emptied before each wait.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event, Clock::now());
    }
    if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) {
      return;
    }
  }
}

void ExposeWatcher::handle(const XEvent& event, Clock::time_point at) {
  std::lock_guard lock(mutex_);
  switch (event.type) {
    case CreateNotify:
      if (event.xcreatewindow.parent == root_) {
        // At once: the window may be mapped in the requests that follow.
        XSelectInput(display_, event.xcreatewindow.window, ExposureMask | StructureNotifyMask);
        XFlush(display_);
        windows_[event.xcreatewindow.window] = {};
      }
      break;
    case ReparentNotify:
      // Only the window manager moves a top level between the root window and a frame.
      if (event.xreparent.event == root_) {
        if (auto found = windows_.find(event.xreparent.window); found != windows_.end()) {
          found->second.client = true;
        }
      }
      break;
    case MapNotify:
      if (auto found = windows_.find(event.xmap.window); found != windows_.end()) {
        found->second.shown = true;
        // The window manager does not frame an override-redirect window, so no reparenting would
        // mark it as a client; its map does, and the map's time stands for the exposure.
        if (event.xmap.event == root_ && event.xmap.override_redirect) {
          found->second.client = true;
          noteExposed(found->second, at);
        }
      }
      break;
    case Expose:
      if (auto found = windows_.find(event.xexpose.window); found != windows_.end()) {
        if (found->second.client) {
          noteExposed(found->second, at);
        }
      }
      break;
    case UnmapNotify:
      if (auto found = windows_.find(event.xunmap.window); found != windows_.end()) {
        found->second.shown = false;
        found->second.exposed = false;
        changed_.notify_all();
      }
      break;
    case DestroyNotify:
      if (windows_.erase(event.xdestroywindow.window) > 0) {
        changed_.notify_all();
      }
      break;
    default:
      break;
  }
}

void ExposeWatcher::noteExposed(Tracked& tracked, Clock::time_point at) {
  if (tracked.exposed) {
    return;  // a later Expose of the same showing (another rectangle, a repaint)
  }
  tracked.exposed = true;
  exposures_.push_back(at);
  changed_.notify_all();
}

// Past exposures stay in the list, so one that came before this call is still found: with entries
// at 100 and 250 ms and `since` at 200 ms, the result is 250. Empty after the timeout.
std::optional<ExposeWatcher::Clock::time_point> ExposeWatcher::waitForExpose(
    Clock::time_point since,
    std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  std::optional<Clock::time_point> first;
  changed_.wait_for(lock, timeout, [&] {
    const auto found = std::find_if(exposures_.begin(), exposures_.end(),
                                    [&](Clock::time_point at) { return at >= since; });
    if (found != exposures_.end()) {
      first = *found;
    }
    return first.has_value();
  });
  return first;
}

// Reads windows_ without locking: the caller must hold mutex_.
std::vector<Window> ExposeWatcher::shownClients() const {
  std::vector<Window> shown;
  for (const auto& [window, tracked] : windows_) {
    if (tracked.client && tracked.shown) {
      shown.push_back(window);
    }
  }
  return shown;
}

bool ExposeWatcher::closeShownWindows(std::chrono::milliseconds timeout) {
  std::vector<Window> shown;
  {
    // The list is copied and the lock released before the X requests, so the thread can go on
    // handling events meanwhile.
    std::lock_guard lock(mutex_);
    shown = shownClients();
  }
  const Atom protocols = XInternAtom(requests_, "WM_PROTOCOLS", False);
  const Atom delete_window = XInternAtom(requests_, "WM_DELETE_WINDOW", False);
  for (Window window : shown) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(delete_window);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(requests_, window, False, NoEventMask, &event);
  }
  XSync(requests_, False);
  return waitUntilNoneShown(timeout);
}

// True at once when nothing is shown, false when a client is still up at the timeout; hidden and
// destroyed windows both count as gone.
bool ExposeWatcher::waitUntilNoneShown(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return shownClients().empty(); });
}
