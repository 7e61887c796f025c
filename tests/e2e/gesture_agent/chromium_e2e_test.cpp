// Strokely with the browser Debian ships, started the way a user starts it: through
// /usr/bin/chromium, the distribution's launcher script, on the X server with openbox. Two pages
// of a loopback server give the browser a history; xdotool is the user. Skipped, saying so, where
// the chromium package is missing (./x setup installs it).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QStringList>

#include <filesystem>
#include <memory>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/distributed_notification_center.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/test_child.h"
#include "tests/support/test_program.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;

constexpr char kLauncher[] = "/usr/bin/chromium";
constexpr char kConfigNotification[] = "Strokely.zelk.notification.identifier";
// Debian's entry is /usr/share/applications/chromium.desktop.
constexpr char kSettings[] = R"({"bundle_name":"chromium","app_name":"chromium"})";
constexpr int kTimeoutMs = 30000;

bool waitUntil(const std::function<bool()>& done, int timeout_ms = kTimeoutMs) {
  return platform::runMainLoopUntil(done, timeout_ms);
}

int xdotool(const QStringList& arguments) {
  return test_support::runTestProgramWithQtArguments("xdotool", arguments);
}

// A visible window whose title begins with `prefix` ("One - Chromium"): xdotool finds one (it
// fails when it finds none).
bool titleShown(const QString& prefix) {
  return xdotool({"search", "--onlyvisible", "--name", "^" + prefix}) == 0;
}

// A context menu is open: a mapped override-redirect window typed as a menu.
class MenuWatcher {
 public:
  MenuWatcher() : display_(XOpenDisplay(nullptr)) {}
  ~MenuWatcher() { XCloseDisplay(display_); }
  MenuWatcher(const MenuWatcher&) = delete;
  MenuWatcher& operator=(const MenuWatcher&) = delete;

  bool menuShown() {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      return false;
    }
    bool shown = false;
    for (unsigned int i = 0; i < count && !shown; ++i) {
      XWindowAttributes attributes{};
      shown = XGetWindowAttributes(display_, children[i], &attributes) &&
              attributes.map_state == IsViewable && attributes.override_redirect &&
              typedAsMenu(children[i]);
    }
    XFree(children);
    return shown;
  }

 private:
  bool typedAsMenu(Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
    if (XGetWindowProperty(display_, window, property, 0, 16, False, XA_ATOM, &type, &format,
                           &items, &after, &data) != Success ||
        !data) {
      return false;
    }
    const Atom menu = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_MENU", False);
    const Atom popup = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_POPUP_MENU", False);
    const Atom dropdown = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", False);
    bool found = false;
    for (unsigned long i = 0; i < items; ++i) {
      const Atom atom = reinterpret_cast<Atom*>(data)[i];
      found = found || atom == menu || atom == popup || atom == dropdown;
    }
    XFree(data);
    return found;
  }

  Display* display_;
};

// The fixture's browser window: its first page has a link over the whole page to the second.
class ChromiumGestureTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!fs::exists(kLauncher)) {
      GTEST_SKIP() << kLauncher << " is missing: install Debian's chromium package (./x setup)";
    }
    fs::remove_all(root_);
    fs::create_directories(root_);
    server_.server().Get("/one.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<html><head><title>One</title></head><body style=\"margin:0\">"
          "<a href=\"/two.html\" style=\"display:block;height:100vh;background:#eef\">two</a>"
          "</body></html>",
          "text/html");
    });
    server_.server().Get("/two.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html><head><title>Two</title></head><body>two</body></html>",
                           "text/html");
    });
    server_.start();

    std::vector<std::string> arguments{"--user-data-dir=" + (root_ / "profile").string(),
                                       "--no-first-run",
                                       "--no-default-browser-check",
                                       "--disable-background-networking",
                                       "--disable-component-update",
                                       "--disable-sync",
                                       "--disable-gpu",
                                       "--disable-quic",
                                       "--password-store=basic",
                                       "--window-position=100,100",
                                       "--window-size=1000,700",
                                       server_.url("/one.html")};
    if (geteuid() == 0) {
      arguments.insert(arguments.begin(), "--no-sandbox");  // refused as root otherwise
    }
    browser_ = std::make_unique<test_support::TestProgram>(
        kLauncher, arguments, std::vector<std::string>{}, (root_ / "browser.log").string());
    ASSERT_TRUE(browser_->started());
    ASSERT_TRUE(waitUntil([] { return titleShown("One - "); })) << browserLog();
    // The user follows the link: the browser has a page to go back to.
    ASSERT_EQ(xdotool({"search", "--onlyvisible", "--name", "^One - ", "windowactivate", "--sync",
                       "mousemove", "600", "450", "click", "1"}),
              0);
    ASSERT_TRUE(waitUntil([] { return titleShown("Two - "); })) << browserLog();

    startAgent();
    // The launcher execs the browser itself: the process started is the browser's.
    ASSERT_TRUE(waitUntil([&] { return grabHeld(); })) << agentLog();
  }

  void TearDown() override {
    agent_.reset();
    browser_.reset();
    fs::remove_all(root_);
  }

  // With the parameter set, the agent is told the browser's process, as the bridge tells it;
  // without, it knows the browser by its window's class and its desktop entry alone.
  void startAgent() {
    std::vector<std::string> arguments;
    if (GetParam()) {
      arguments = {"--browser-pid", std::to_string(browser_->pid())};
    }
    agent_ = std::make_unique<test_support::TestProgram>(
        std::getenv("STROKELY"), arguments, std::vector<std::string>{"TRELLIS_LOG=stderr"},
        (root_ / "agent.log").string());
    ASSERT_TRUE(agent_->started());
    ASSERT_TRUE(waitUntil([&] { return agentLogHas("[Strokely]add right mouse event success"); }))
        << agentLog();
    ASSERT_TRUE(platform::DistributedNotificationCenter::defaultCenter().postNotification(
        kConfigNotification, kSettings));
    ASSERT_TRUE(waitUntil([&] { return agentLogHas("notificaiton callback config is"); }));
  }

  std::string agentLog() { return platform::readFile((root_ / "agent.log").string()).value_or(""); }
  bool agentLogHas(const std::string& text) { return agentLog().find(text) != std::string::npos; }
  std::string browserLog() {
    return platform::readFile((root_ / "browser.log").string()).value_or("").substr(0, 4000);
  }
  bool grabHeld() {
    const std::string log = agentLog();
    const size_t held = log.rfind("right-button grab held");
    const size_t released = log.rfind("right-button grab released");
    return held != std::string::npos && (released == std::string::npos || released < held);
  }

  // A slow right drag of 120 px from the middle of the page, `dx` per step.
  static void rightDrag(int dx) {
    QStringList arguments{"mousemove", "600", "450", "mousedown", "3"};
    for (int step = 1; step <= 6; ++step) {
      arguments << "sleep"
                << "0.03"
                << "mousemove" << QString::number(600 + dx * step) << "450";
    }
    arguments << "sleep"
              << "0.03"
              << "mouseup"
              << "3";
    ASSERT_EQ(xdotool(arguments), 0);
  }

  fs::path root_ =
      fs::path(platform::temporaryDirectory()) / ("chromium_e2e_" + std::to_string(getpid()));
  test_support::LoopbackHttpServer server_;
  std::unique_ptr<test_support::TestProgram> browser_;
  std::unique_ptr<test_support::TestProgram> agent_;
};

TEST_P(ChromiumGestureTest, GesturesGoThroughTheHistoryAndAPlainClickOpensTheMenu) {
  rightDrag(-20);
  ASSERT_TRUE(waitUntil([] { return titleShown("One - "); })) << "left drag: back\n" << agentLog();
  rightDrag(20);
  ASSERT_TRUE(waitUntil([] { return titleShown("Two - "); })) << "right drag: forward\n"
                                                              << agentLog();

  MenuWatcher menus;
  ASSERT_FALSE(menus.menuShown());
  ASSERT_EQ(xdotool({"mousemove", "600", "450", "click", "3"}), 0);
  EXPECT_TRUE(waitUntil([&] { return menus.menuShown(); }, 10000)) << agentLog();
  xdotool({"key", "Escape"});
  EXPECT_TRUE(waitUntil([&] { return !menus.menuShown(); }, 10000));
  EXPECT_TRUE(titleShown("Two - ")) << "the click went nowhere else";

  // The user quits the browser: the agent ends with it.
  browser_->kill(SIGTERM);
  ASSERT_TRUE(waitUntil([&] { return !browser_->running(); }));
  EXPECT_TRUE(waitUntil([&] { return !agent_->running(); })) << agentLog();
  EXPECT_EQ(agent_->exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(ToldTheBrowsersProcess, ChromiumGestureTest, testing::Values(true));
INSTANTIATE_TEST_SUITE_P(ByWindowClassAlone, ChromiumGestureTest, testing::Values(false));

}  // namespace
