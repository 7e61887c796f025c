// Strokely in a Wayland session: Debian's weston, headless, with XWayland. The browser's
// stand-in (tools/peers/gesture_peer) is an X11 client of XWayland; the agent, told the browser's
// process, takes the X11 path on XWayland's display and holds its grab while the browser's window
// is active. The headless compositor has no seat to focus windows with, so the test names the
// active window on the root window as the compositor's window manager does. Skipped, saying so,
// where weston or XWayland is missing (./x setup installs them).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRegularExpression>

#include <filesystem>
#include <optional>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "tests/support/test_program.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutMs = 20000;

bool waitUntil(const std::function<bool()>& done) {
  return platform::runMainLoopUntil(done, kTimeoutMs);
}

class WestonGestureTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"/usr/bin/weston", "/usr/bin/Xwayland"}) {
      if (!fs::exists(program)) {
        GTEST_SKIP() << program << " is missing: install Debian's weston and xwayland (./x setup)";
      }
    }
    fs::remove_all(root_);
    fs::create_directories(root_ / "runtime");
    chmod((root_ / "runtime").c_str(), 0700);
    const std::string socket = "strokely-test-" + std::to_string(getpid());
    std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                                         "DISPLAY"};
    weston_ = std::make_unique<test_support::TestProgram>(
        "/usr/bin/weston",
        std::vector<std::string>{"--backend=headless-backend.so", "--xwayland",
                                 "--socket=" + socket, "--width=1280", "--height=800",
                                 "--log=" + (root_ / "weston.log").string()},
        environment, (root_ / "weston.out").string());
    ASSERT_TRUE(weston_->started());
    ASSERT_TRUE(waitUntil([&] { return xwaylandDisplay().has_value(); })) << westonLog();
    display_name_ = *xwaylandDisplay();

    // The session as a Wayland desktop hands it to the browser and the agent.
    environment.back() = "DISPLAY=" + display_name_.toStdString();
    environment.insert(environment.end(), {"WAYLAND_DISPLAY=" + socket, "XDG_SESSION_TYPE=wayland",
                                           "TRELLIS_LOG=stderr", "QT_QPA_PLATFORM=xcb"});
    session_environment_ = environment;
    browser_ = std::make_unique<test_support::TestProgram>(
        std::getenv("GESTURE_PEER"),
        std::vector<std::string>{"--log", (root_ / "browser.log").string(), "--window",
                                 "VaziVuveroz"},
        session_environment_, (root_ / "browser.out").string());
    ASSERT_TRUE(browser_->started());
    ASSERT_TRUE(waitUntil([&] { return browserLog().find("window ") != std::string::npos; }))
        << browserLog() << westonLog();

    display_ = XOpenDisplay(display_name_.toUtf8().constData());
    ASSERT_NE(display_, nullptr) << display_name_.toStdString();
  }

  void TearDown() override {
    // Before XWayland goes: a connection it drops would end this process.
    if (display_) {
      XCloseDisplay(display_);
    }
    agent_.reset();
    browser_.reset();
    weston_.reset();
    fs::remove_all(root_);
  }

  std::optional<QString> xwaylandDisplay() {
    const auto match = QRegularExpression("xserver listening on display (:[0-9]+)")
                           .match(QString::fromStdString(westonLog()));
    return match.hasMatch() ? std::optional<QString>(match.captured(1)) : std::nullopt;
  }
  std::string westonLog() {
    return platform::readFile((root_ / "weston.log").string()).value_or("");
  }
  std::string browserLog() {
    return platform::readFile((root_ / "browser.log").string()).value_or("");
  }
  std::string agentLog() { return platform::readFile((root_ / "agent.log").string()).value_or(""); }
  // The agent in the Wayland session, told the browser's process.
  void startAgent(pid_t browser) {
    agent_ = std::make_unique<test_support::TestProgram>(
        std::getenv("STROKELY"), std::vector<std::string>{"--browser-pid", std::to_string(browser)},
        session_environment_, (root_ / "agent.log").string());
    ASSERT_TRUE(agent_->started());
  }
  bool agentLogHas(const std::string& text) { return agentLog().find(text) != std::string::npos; }

  // The browser's X11 window: the one that says it is the browser's process, a child of the
  // root window or of the frame the compositor's window manager put around it.
  Window browserWindow() { return windowOfBrowser(DefaultRootWindow(display_), 2); }

  Window windowOfBrowser(Window under, int depth) {
    const long pid = static_cast<long>(browser_->pid());
    const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (!XQueryTree(display_, under, &root, &parent, &children, &count)) {
      return None;
    }
    for (unsigned int i = 0; i < count && found == None; ++i) {
      Atom type = 0;
      int format = 0;
      unsigned long items = 0;
      unsigned long after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(display_, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type,
                             &format, &items, &after, &data) == Success &&
          data && items == 1 && *reinterpret_cast<long*>(data) == pid) {
        found = children[i];
      }
      XFree(data);
      if (found == None && depth > 1) {
        found = windowOfBrowser(children[i], depth - 1);
      }
    }
    XFree(children);
    return found;
  }

  // What the compositor's window manager writes when a window gets the focus.
  void setActiveWindow(Window window) {
    const long value = static_cast<long>(window);
    XChangeProperty(display_, DefaultRootWindow(display_),
                    XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(display_, False);
  }

  // Whether another client holds the plain right button of XWayland's root window.
  bool grabHeldByAgent() {
    static bool refused = false;
    refused = false;
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) {
      refused = true;
      return 0;
    });
    XGrabButton(display_, Button3, 0, DefaultRootWindow(display_), False, ButtonPressMask,
                GrabModeAsync, GrabModeAsync, None, None);
    XSync(display_, False);
    if (!refused) {
      XUngrabButton(display_, Button3, 0, DefaultRootWindow(display_));
      XSync(display_, False);
    }
    XSetErrorHandler(previous);
    return refused;
  }

  fs::path root_ =
      fs::path(platform::temporaryDirectory()) / ("weston_e2e_" + std::to_string(getpid()));
  std::unique_ptr<test_support::TestProgram> weston_;
  std::unique_ptr<test_support::TestProgram> browser_;
  std::unique_ptr<test_support::TestProgram> agent_;
  std::vector<std::string> session_environment_;
  QString display_name_;
  Display* display_ = nullptr;
};

TEST_F(WestonGestureTest, AgentGrabsOnXWaylandWhileTheBrowsersWindowIsActive) {
  startAgent(browser_->pid());
  ASSERT_TRUE(waitUntil([&] { return agentLogHas("[Strokely]add right mouse event success"); }))
      << agentLog();
  EXPECT_TRUE(agentLogHas("[x11] Wayland session: only the X11 windows of XWayland display " +
                          display_name_.toStdString()));
  EXPECT_FALSE(grabHeldByAgent()) << "no window is active yet";

  const Window browser = browserWindow();
  ASSERT_NE(browser, static_cast<Window>(None));
  setActiveWindow(browser);
  // The agent says so first: a probe of the test's own while the agent takes its grab would
  // itself hold the button for that moment and make the agent's grab fail.
  ASSERT_TRUE(waitUntil([&] { return agentLogHas("right-button grab held"); })) << agentLog();
  EXPECT_TRUE(grabHeldByAgent()) << agentLog();

  setActiveWindow(None);
  EXPECT_TRUE(waitUntil([&] { return !grabHeldByAgent(); })) << agentLog();

  // The browser ends: so does the agent.
  browser_->kill(SIGTERM);
  ASSERT_TRUE(waitUntil([&] { return !browser_->running(); }));
  EXPECT_TRUE(waitUntil([&] { return !agent_->running(); })) << agentLog();
  EXPECT_EQ(agent_->exitCode(), 0);
}

// A browser that is a native Wayland client has no window on XWayland: the agent says once that
// gestures are unavailable, stays idle, and still ends with the browser.
TEST_F(WestonGestureTest, NativeWaylandBrowserIsNamedOnceAndLeftAlone) {
  auto native = std::make_unique<test_support::TestProgram>(
      "sleep", std::vector<std::string>{"1018"}, std::vector<std::string>{},
      (root_ / "native.out").string());
  ASSERT_TRUE(native->started());
  startAgent(native->pid());
  const std::string unavailable = "[Strokely]the browser (process " +
                                  std::to_string(native->pid()) +
                                  ") has no window on XWayland: it is a native Wayland client";
  EXPECT_TRUE(waitUntil([&] { return agentLogHas(unavailable); })) << agentLog();
  EXPECT_FALSE(grabHeldByAgent());

  native.reset();
  EXPECT_TRUE(waitUntil([&] { return !agent_->running(); })) << agentLog();
  const std::string log = agentLog();
  EXPECT_EQ(log.find(unavailable), log.rfind(unavailable)) << "said once";
}

}  // namespace
