// The Strokely program on the X server with openbox, as a user meets it: the delay a plain right
// click over the browser gains before its press reaches the browser's window (the peer is the
// same click without the agent), and the agent's processor time and resident memory while it
// idles after a gesture, its grab's watchdog included (the peer is the window manager idling on
// the same desktop). This
// program's own window plays the browser; the agent is told its process, as the bridge tells it.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/proc_status.h"
#include "bench/table_row.h"
#include "platform/base/files.h"
#include "platform/base/proc_records.h"

// Measures the same right click twice, first alone and then with the agent running, and afterwards
// compares processor time and memory on either side of an idle sleep. Synthetic input is posted on
// one X connection while the window receives its events on a second one, so events cross the
// server as they would from a real device. The order in main matters: the baseline clicks must
// finish before the agent is spawned, and the second series must wait until a probe shows that the
// agent holds the button. Both idle snapshots come from /proc, so the agent needs no cooperation
// to be measured.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The delay row also compares the number of arrived clicks with this count, so a single lost click
// fails it.
constexpr int kClicks = 200;
constexpr int kWarmUpClicks = 10;

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy, so the caller's order survives. An even count gives the upper of the two
// middle values: 200 delays yield values[100], the 101st smallest. An empty list gives 0.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The browser's stand-in: a window of this process, active, recording when presses arrive.
class BrowserWindow {
 public:
  explicit BrowserWindow(Display* display) : display_(display) {
    XSetWindowAttributes attributes{};
    // StructureNotifyMask brings the MapNotify awaited below; without the button masks the window
    // would never be told of the clicks.
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | StructureNotifyMask;
    attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    window_ =
        XCreateWindow(display_, DefaultRootWindow(display_), 200, 150, 900, 600, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWEventMask | CWBackPixel, &attributes);
    // Xlib reads format 32 property data as an array of long, even where long has 64 bits, so a
    // plain pid_t here would be read past its end.
    const long pid = getpid();
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XClassHint hint{const_cast<char*>("benchbrowser"), const_cast<char*>("BenchBrowser")};
    XSetClassHint(display_, window_, &hint);
    XStoreName(display_, window_, "bench browser");
    XMapRaised(display_, window_);
    XSync(display_, False);
    // The map request is asynchronous, so activation waits until the window is really on screen.
    // After five seconds the constructor carries on regardless.
    waitFor(MapNotify, std::chrono::seconds(5));
    activate();
  }

  void activate() {
    // Activation is a request to the window manager: the message names this window but goes to the
    // root, with the substructure masks that the manager listens on.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // Source indication 2 marks the request as a direct user action, as a pager would send it,
    // rather than one from an ordinary application.
    event.xclient.data.l[0] = 2;
    XSendEvent(display_, DefaultRootWindow(display_), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
    // No reply is awaited, so this pause gives the manager time to act. It also paces the loop in
    // main that probes for the agent's grab.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }

  // XTest motion takes root coordinates, while a managed window's own x and y are relative to its
  // parent, often a frame. Translating the middle point avoids that: in a 900x600 window at root
  // (200, 150), the point (450, 300) becomes (650, 450).
  void centre(int& x, int& y) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    Window child = None;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), attributes.width / 2,
                          attributes.height / 2, &x, &y, &child);
  }

  // Waits for an event of `type` on the window; false after `limit`.
  bool waitFor(int type, Clock::duration limit) {
    // Events that do not match are discarded on the way, so callers must wait in the order events
    // arrive: press first, then release.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      // Xlib may already have read events into its own queue, where poll cannot see them, so the
      // queue is emptied before sleeping on the socket.
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == type && event.xany.window == window_) {
          return true;
        }
      }
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      // Arriving data ends the poll at once, so the 10 ms bound does not round the measured
      // delays; it limits how late the deadline is noticed.
      poll(&fd, 1, 10);
    }
    return false;
  }

  // The round trip of XSync brings in what the server has already sent to this connection, and the
  // loop then throws it away.
  void drain() {
    XSync(display_, False);
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

 private:
  Display* display_;
  Window window_ = None;
};

// Time from posting a plain right click until its press reaches the window, for each click.
std::vector<double> clickDelays(Display* input, BrowserWindow& browser, int count) {
  int x = 0;
  int y = 0;
  browser.centre(x, y);
  std::vector<double> delays;
  for (int i = 0; i < count; ++i) {
    // Screen -1 stands for the screen the pointer is on.
    XTestFakeMotionEvent(input, -1, x, y, CurrentTime);
    // A press left over from an earlier click that timed out would otherwise be taken for this one
    // and give a far too short delay.
    browser.drain();
    const auto start = Clock::now();
    XTestFakeButtonEvent(input, Button3, True, CurrentTime);
    XTestFakeButtonEvent(input, Button3, False, CurrentTime);
    // Xlib buffers requests, so press and release leave together here, after the clock has
    // started.
    XFlush(input);
    const bool pressed = browser.waitFor(ButtonPress, std::chrono::seconds(2));
    // Taken before the wait for the release, which must not count towards the delay.
    const auto arrived = Clock::now();
    browser.waitFor(ButtonRelease, std::chrono::seconds(2));
    // A click that timed out adds no entry, so the result can be shorter than `count`.
    if (pressed) {
      delays.push_back(milliseconds(arrived - start));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return delays;
}

// Whether another client holds the plain right button of the root window.
bool grabHeldByAnother(Display* display) {
  // Static because a lambda passed as a plain C function pointer cannot capture; it is reset on
  // each call.
  static bool failed = false;
  failed = false;
  // Xlib's default handler ends the process on a protocol error, and here an error is the expected
  // answer.
  const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) {
    failed = true;
    return 0;
  });
  // The server refuses a passive grab when another client already has the same button and
  // modifiers on the same window, so trying to take it is the test.
  XGrabButton(display, Button3, 0, DefaultRootWindow(display), False, ButtonPressMask,
              GrabModeAsync, GrabModeAsync, None, None);
  // The refusal arrives asynchronously; without this round trip `failed` would be read too early.
  XSync(display, False);
  if (!failed) {
    // A successful probe has taken the button itself and must give it back, or the agent could not
    // grab it later.
    XUngrabButton(display, Button3, 0, DefaultRootWindow(display));
    XSync(display, False);
  }
  XSetErrorHandler(previous);
  return failed;
}

struct Usage {
  unsigned long long cpu_ticks = 0;  // clock ticks, the kernel's unit for them
  double cpu_seconds = 0;
  double resident_mb = 0;
  double private_mb = 0;  // resident and not shared with other processes (libraries are)
};

Usage usageOf(pid_t pid) {
  Usage usage;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close != std::string::npos) {
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) {
        utime = std::stoull(field);
      } else if (i == 15) {
        stime = std::stoull(field);
        break;
      }
    }
    usage.cpu_ticks = utime + stime;
    usage.cpu_seconds =
        static_cast<double>(usage.cpu_ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  usage.resident_mb = bench::statusMiB("/proc/" + std::to_string(pid) + "/status", "VmRSS");
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);) {
    if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
      usage.private_mb += std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    }
  }
  return usage;
}

// The agent's own watchdog of its grab (its program run with --grab-watchdog and the agent's
// process id); 0 when none runs. It idles as long as the agent, so its cost is the agent's.
pid_t watchdogOf(pid_t agent) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    const std::vector<std::string> arguments = platform::splitCommandLine(
        platform::readFile(entry.path().string() + "/cmdline").value_or(""));
    if (arguments.size() >= 3 && arguments[1] == "--grab-watchdog" &&
        arguments[2] == std::to_string(agent)) {
      return static_cast<pid_t>(std::stol(name));
    }
  }
  return 0;
}

// The window manager's process, as it declares itself.
pid_t windowManagerProcess(Display* display) {
  // Reads one 32-bit item and yields 0 when the property is absent or has another type, so 0
  // serves as "not found" throughout this function and in main.
  const auto cardinal = [&](Window window, const char* name, Atom type) -> unsigned long {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, type,
                           &actual, &format, &items, &after, &data) == Success &&
        data && items == 1) {
      value = *reinterpret_cast<unsigned long*>(data);
    }
    XFree(data);
    return value;
  };
  const Window root = DefaultRootWindow(display);
  // The root names a small window owned by the manager, and the process id is looked up on that
  // window.
  const Window check = cardinal(root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  const unsigned long pid = check ? cardinal(check, "_NET_WM_PID", XA_CARDINAL) : 0;
  // Openbox names its process on the root window instead.
  return static_cast<pid_t>(pid ? pid : cardinal(root, "_OPENBOX_PID", XA_CARDINAL));
}

// A right drag 120 px to the left and back up: one gesture with a trail across the overlay.
void gesture(Display* input, int x, int y) {
  XTestFakeMotionEvent(input, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(input, Button3, True, CurrentTime);
  XFlush(input);
  // Twelve steps of 10 px, each flushed after a 15 ms pause, spread the drag over at least 180 ms;
  // without the flushes the motions would reach the server in a single burst.
  for (int step = 1; step <= 12; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    XTestFakeMotionEvent(input, -1, x - 10 * step, y, CurrentTime);
    XFlush(input);
  }
  XTestFakeButtonEvent(input, Button3, False, CurrentTime);
  XFlush(input);
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  Display* input = XOpenDisplay(nullptr);
  if (!display || !input) {
    std::puts("bench_strokely_desktop: no X display");
    return 0;
  }
  // BENCH_IDLE_SECONDS shortens the idle measure for a quick look; the table's figure is 60 s.
  const char* idle_text = std::getenv("BENCH_IDLE_SECONDS");
  const int idle_seconds = idle_text ? std::max(1, std::atoi(idle_text)) : 60;
  BrowserWindow browser(display);

  clickDelays(input, browser, kWarmUpClicks);
  const std::vector<double> without_agent = clickDelays(input, browser, kClicks);

  const std::string pid_text = std::to_string(getpid());
  const char* program = STROKELY_PROGRAM;
  char* const argv[] = {const_cast<char*>(program), const_cast<char*>("--browser-pid"),
                        const_cast<char*>(pid_text.c_str()), nullptr};
  pid_t agent = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // BENCH_AGENT_LOG names a file for what the agent writes on its error output.
  const char* agent_log = std::getenv("BENCH_AGENT_LOG");
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, agent_log ? agent_log : "/dev/null",
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (posix_spawn(&agent, program, &actions, nullptr, argv, environ) != 0) {
    std::printf("bench_strokely_desktop: cannot start %s\n", program);
    return 1;
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto started = Clock::now();
  while (!grabHeldByAnother(display) && Clock::now() - started < std::chrono::seconds(15)) {
    browser.activate();
  }
  if (!grabHeldByAnother(display)) {
    std::puts("bench_strokely_desktop: the agent never took its grab");
    kill(agent, SIGTERM);
    waitpid(agent, nullptr, 0);
    return 1;
  }
  clickDelays(input, browser, kWarmUpClicks);
  const std::vector<double> with_agent = clickDelays(input, browser, kClicks);
  const double base = median(without_agent);
  const double with = median(with_agent);
  std::printf(
      "plain right click, press reaches the window: %zu clicks without the agent median "
      "%.3f ms, %zu with it median %.3f ms\n",
      without_agent.size(), base, with_agent.size(), with);
  bench::printTableRow("Strokely: delay a plain right click gains (median)",
                       bench::format("%.3f ms", with - base),
                       bench::format("%.3f ms without the agent", base),
                       bench::format("%.2fx", base > 0 ? with / base : 0), "<= 1 ms added",
                       with_agent.size() == kClicks && with - base <= 1.0);

  int x = 0;
  int y = 0;
  browser.centre(x, y);
  const double resident_before_gesture = usageOf(agent).resident_mb;
  gesture(input, x + 60, y);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const pid_t window_manager = windowManagerProcess(display);
  const pid_t watchdog = watchdogOf(agent);
  const Usage agent_before = usageOf(agent);
  const Usage watchdog_before = watchdog ? usageOf(watchdog) : Usage{};
  const Usage manager_before = window_manager ? usageOf(window_manager) : Usage{};
  std::this_thread::sleep_for(std::chrono::seconds(idle_seconds));
  const Usage agent_after = usageOf(agent);
  const Usage watchdog_after = watchdog ? usageOf(watchdog) : Usage{};
  const Usage manager_after = window_manager ? usageOf(window_manager) : Usage{};
  const double own_cpu = 100 * (agent_after.cpu_seconds - agent_before.cpu_seconds) / idle_seconds;
  const double watchdog_cpu =
      100 * (watchdog_after.cpu_seconds - watchdog_before.cpu_seconds) / idle_seconds;
  // The watchdog maps the agent's own program and libraries: its shared pages are the agent's.
  const double agent_cpu = own_cpu + watchdog_cpu;
  // The verdict on whole ticks: at the target exactly, a sum of percentages in floating point
  // may land a hair above it.
  const unsigned long long idle_ticks = (agent_after.cpu_ticks - agent_before.cpu_ticks) +
                                        (watchdog_after.cpu_ticks - watchdog_before.cpu_ticks);
  const double agent_mb = agent_after.resident_mb + watchdog_after.private_mb;
  const double manager_cpu =
      100 * (manager_after.cpu_seconds - manager_before.cpu_seconds) / idle_seconds;
  const std::string peer_name = window_manager ? "the window manager" : "no window manager found";
  std::printf(
      "idle over %d s after a gesture: agent %.3f %% of a core, %.1f MB resident (%.1f MB "
      "private; %.1f MB before the gesture); its grab's watchdog (%s) %.3f %%, %.1f MB resident "
      "(%.1f MB private); %s %.3f %%, %.1f MB\n",
      idle_seconds, own_cpu, agent_after.resident_mb, agent_after.private_mb,
      resident_before_gesture, watchdog ? "running" : "not found", watchdog_cpu,
      watchdog_after.resident_mb, watchdog_after.private_mb, peer_name.c_str(), manager_cpu,
      manager_after.resident_mb);

  bench::printTableRow(
      "Strokely: processor time idling after a gesture",
      bench::format("%.3f %% of a core", agent_cpu),
      window_manager ? bench::format("%.3f %% (window manager)", manager_cpu) : peer_name,
      window_manager && manager_cpu > 0 ? bench::format("%.2fx", agent_cpu / manager_cpu) : "-",
      "<= 0.1 %",
      idle_ticks * 1000 <= static_cast<unsigned long long>(sysconf(_SC_CLK_TCK)) *
                               static_cast<unsigned long long>(idle_seconds));
  bench::printTableRow(
      "Strokely: resident memory idling after a gesture", bench::format("%.1f MB", agent_mb),
      window_manager ? bench::format("%.1f MB (window manager)", manager_after.resident_mb)
                     : peer_name,
      window_manager ? bench::format("%.2fx", agent_mb / manager_after.resident_mb) : "-",
      "<= 30 MB", agent_mb <= 30);

  kill(agent, SIGTERM);
  waitpid(agent, nullptr, 0);
  XCloseDisplay(input);
  XCloseDisplay(display);
  return 0;
}
