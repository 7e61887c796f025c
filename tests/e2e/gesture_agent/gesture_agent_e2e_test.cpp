// Strokely against real applications on the X server with openbox and the session bus. Two
// instances of tools/peers/gesture_peer play the browser (a main window and one titled
// "图片查看器") and another application; each is registered by a desktop entry in a private
// $XDG_DATA_DIRS and logs the pointer and key events it receives. xdotool is the user.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QScreen>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "platform/base/files.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "platform/desktop/workspace.h"
#include "platform/ipc/distributed_notification_center.h"
#include "tests/support/test_child.h"
#include "tests/support/test_program.h"

namespace {

namespace fs = std::filesystem;

constexpr char kBrowser[] = "org.vazivuveroz.VaziVuveroz";
constexpr char kOtherApp[] = "org.example.OtherApp";
constexpr char kBrowserWindow[] = "VaziVuveroz";
constexpr char kViewerWindow[] = "图片查看器";
constexpr char kOtherWindow[] = "其他应用";
constexpr char kConfigNotification[] = "Strokely.zelk.notification.identifier";
constexpr int kTimeoutMs = 10000;

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool waitUntil(const std::function<bool()>& done) {
  return platform::runMainLoopUntil(done, kTimeoutMs);
}

// Runs a task when the scope ends, however it ends.
class ScopeExit {
 public:
  explicit ScopeExit(std::function<void()> task) : task_(std::move(task)) {}
  ~ScopeExit() { task_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  std::function<void()> task_;
};

// The event lines a peer has written so far.
class PeerLog {
 public:
  explicit PeerLog(fs::path path) : path_(std::move(path)) {}

  const fs::path& path() const { return path_; }

  std::vector<std::string> lines() const {
    std::vector<std::string> all;
    std::istringstream text(platform::readFile(path_.string()).value_or(""));
    for (std::string line; std::getline(text, line);) {
      all.push_back(line);
    }
    return all;
  }

  size_t count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& line : lines()) {
      n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
  }
  bool has(const std::string& prefix) const { return count(prefix) > 0; }
  bool waitFor(const std::string& prefix) const {
    return waitUntil([&] { return has(prefix); });
  }

  // Where the window with this title is, from the last placement the peer wrote.
  std::optional<QRect> placementOf(const std::string& title) const {
    std::optional<QRect> placement;
    for (const std::string& line : lines()) {
      std::istringstream fields(line);
      std::string word;
      int x = 0;
      int y = 0;
      int width = 0;
      int height = 0;
      std::string rest;
      if (fields >> word >> x >> y >> width >> height && word == "window" &&
          std::getline(fields >> std::ws, rest) && rest == title) {
        placement = QRect(x, y, width, height);
      }
    }
    return placement;
  }
  std::optional<QPoint> centreOf(const std::string& title) const {
    const auto placement = placementOf(title);
    return placement ? std::optional<QPoint>(QPoint(placement->x() + placement->width() / 2,
                                                    placement->y() + placement->height() / 2))
                     : std::nullopt;
  }

 private:
  fs::path path_;
};

class GestureAgentEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(root_ / "data/applications");
    environment_.set("XDG_DATA_HOME", (root_ / "home").string());
    environment_.set("XDG_DATA_DIRS", (root_ / "data").string());
    registerPeer(kBrowser, browser_log_, "100", {kBrowserWindow, kViewerWindow});
    registerPeer(kOtherApp, other_log_, "1100", {kOtherWindow});

    for (const char* identifier : {kBrowser, kOtherApp}) {
      const auto pid = workspace_.launchApplication(identifier);
      ASSERT_TRUE(pid.has_value()) << identifier;
      launched_[identifier] = *pid;
    }
    ASSERT_TRUE(waitUntil([&] {
      return browser_log_.centreOf(kBrowserWindow) && browser_log_.centreOf(kViewerWindow) &&
             other_log_.centreOf(kOtherWindow);
    }));
    startAgent(agentScale());
    activate(kBrowserWindow);
    ASSERT_TRUE(waitUntil([&] { return grabHeld(); })) << agentLog();
    // The window manager may still move the focus about for a moment (the last test's windows
    // closing), and the agent lets the grab go while another window is active: begin once the
    // grab has held still.
    platform::runMainLoopUntil([] { return false; }, 300);
    ASSERT_TRUE(waitUntil([&] { return grabHeld(); })) << agentLog();
  }

  void TearDown() override {
    agent_.reset();
    // Only the peers this test launched, by id: other runs' peers match the same entries.
    for (const auto& [identifier, pid] : launched_) {
      kill(pid, SIGKILL);
    }
    fs::remove_all(root_);
  }

  void registerPeer(const char* identifier,
                    const PeerLog& log,
                    const char* left,
                    const std::vector<const char*>& windows) {
    std::string exec =
        environmentValue("GESTURE_PEER") + " --log " + log.path().string() + " --left " + left;
    for (const char* title : windows) {
      exec += std::string(" --window ") + title;
    }
    ASSERT_TRUE(platform::writeFileAtomically(
        (root_ / "data/applications" / (std::string(identifier) + ".desktop")).string(),
        "[Desktop Entry]\nType=Application\nName=" + std::string(identifier) + "\nExec=" + exec +
            "\n"));
  }

  // `scale` is the agent's QT_SCALE_FACTOR; its coordinates are then the server's pixels
  // divided by it.
  // The agent's QT_SCALE_FACTOR.
  virtual const char* agentScale() const { return "1"; }

  void startAgent(const char* scale = "1") {
    // Read back from a file: what the agent wrote before a peer saw its effect is there.
    agent_ = std::make_unique<test_support::TestProgram>(
        environmentValue("STROKELY"), std::vector<std::string>{},
        std::vector<std::string>{"TRELLIS_LOG=stderr", std::string("QT_SCALE_FACTOR=") + scale},
        (root_ / "agent.log").string());
    ASSERT_TRUE(agent_->started());
    ASSERT_TRUE(waitUntil([&] { return agentLogHas("[Strokely]add right mouse event success！"); }))
        << agentLog();
  }

  // Everything the agent has logged so far.
  const std::string& agentLog() {
    agent_log_ = platform::readFile((root_ / "agent.log").string()).value_or("");
    return agent_log_;
  }
  bool agentLogHas(const std::string& fragment) {
    return agentLog().find(fragment) != std::string::npos;
  }
  size_t agentLogCount(const std::string& fragment) {
    size_t n = 0;
    const std::string& log = agentLog();
    for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) {
      ++n;
    }
    return n;
  }
  // A slow right drag 150 px to the left from right of the browser window's centre; true once
  // the screen shows the trail under the path and the note box at the pointer, before the
  // release. The screen is saved as `shot_name` in the build folder to look at.
  bool overlayShownDuringLeftDrag(const std::string& shot_name) {
    const QPoint start = *browser_log_.centreOf(kBrowserWindow) + QPoint(100, 0);
    const QPoint end = start - QPoint(150, 0);
    QStringList arguments{"mousemove", QString::number(start.x()), QString::number(start.y()),
                          "mousedown", "3"};
    for (int x = start.x() - 10; x >= end.x(); x -= 10) {
      arguments << "sleep"
                << "0.02"
                << "mousemove" << QString::number(x) << QString::number(start.y());
    }
    xdotool(arguments);

    // The trail runs left from the press; the note box ("后退", at least 70 x 40) sits up and to
    // the right of the pointer. Both its ends are sampled, clear of the text: the left one is
    // the strip the last step uncovered.
    const QPoint on_trail((start.x() + end.x()) / 2, start.y());
    const QPoint note_ends[] = {{end.x() + 4, end.y() - 20}, {end.x() + 62, end.y() - 20}};
    const auto isNote = [](QRgb pixel) {
      return qBlue(pixel) > 240 && qGreen(pixel) > 140 && qGreen(pixel) < 190;
    };
    QImage shot;
    const bool drawn = waitUntil([&] {
      shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
      const QRgb trail = shot.pixel(on_trail);
      return qBlue(trail) > 200 && qRed(trail) < 60 && qGreen(trail) < 60 &&
             std::all_of(std::begin(note_ends), std::end(note_ends),
                         [&](const QPoint& at) { return isNote(shot.pixel(at)); });
    });
    const fs::path file = fs::path(environmentValue("TRELLIS_BUILD_DIR")) / shot_name;
    shot.save(QString::fromStdString(file.string()));
    xdotool({"mouseup", "3"});
    EXPECT_TRUE(drawn) << "see " << file.string() << "; the agent logged:\n" << agentLog();
    return drawn;
  }

  // The agent's last word on its grab.
  bool grabHeld() {
    const std::string& log = agentLog();
    const size_t held = log.rfind("right-button grab held");
    const size_t released = log.rfind("right-button grab released");
    return held != std::string::npos && (released == std::string::npos || released < held);
  }

  static void xdotool(const QStringList& arguments) {
    ASSERT_EQ(test_support::runTestProgramWithQtArguments("xdotool", arguments), 0)
        << arguments.join(' ').toStdString();
  }

  static void activate(const char* title) {
    xdotool({"search", "--name", QString("^%1$").arg(title), "windowactivate", "--sync"});
  }

  // A right-button drag from `from` through `points`, released at the last one.
  static void rightDrag(QPoint from, const std::vector<QPoint>& points) {
    QStringList arguments{"mousemove", QString::number(from.x()), QString::number(from.y()),
                          "mousedown", "3"};
    for (const QPoint& point : points) {
      arguments << "sleep"
                << "0.03"
                << "mousemove" << QString::number(point.x()) << QString::number(point.y());
    }
    arguments << "sleep"
              << "0.03"
              << "mouseup"
              << "3";
    xdotool(arguments);
  }

  // Six steps of 10 px to the left, then the release.
  static void leftDrag60(QPoint from) {
    std::vector<QPoint> points;
    for (int step = 1; step <= 6; ++step) {
      points.emplace_back(from.x() - 10 * step, from.y());
    }
    rightDrag(from, points);
  }

  // A left click into a window of `log`'s peer, waited for: whatever the agent did before has
  // reached the peer by then.
  static void settle(const PeerLog& log, QPoint where) {
    const size_t before = log.count("release left");
    xdotool({"mousemove", QString::number(where.x()), QString::number(where.y()), "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return log.count("release left") > before; }));
  }

  static void postConfig(const std::string& json) {
    ASSERT_TRUE(platform::DistributedNotificationCenter::defaultCenter().postNotification(
        kConfigNotification, json));
  }

  static std::string at(const char* what, QPoint point, const char* window) {
    return std::string(what) + " " + std::to_string(point.x()) + " " + std::to_string(point.y()) +
           " " + window;
  }

  platform::testing::ScopedEnvironment environment_;
  fs::path root_ =
      fs::path(platform::temporaryDirectory()) / ("gesture_e2e_" + std::to_string(getpid()));
  PeerLog browser_log_{root_ / "browser.log"};
  PeerLog other_log_{root_ / "other.log"};
  platform::Workspace workspace_;
  std::map<std::string, pid_t> launched_;
  std::unique_ptr<test_support::TestProgram> agent_;
  std::string agent_log_;
};

TEST_F(GestureAgentEndToEndTest, LeftDragMakesTheBrowserReceiveAltLeft) {
  const QPoint centre = *browser_log_.centreOf(kBrowserWindow);
  leftDrag60(centre);
  ASSERT_TRUE(browser_log_.waitFor("key_press Left alt VaziVuveroz")) << agentLog();
  EXPECT_TRUE(browser_log_.waitFor("key_release Left alt VaziVuveroz"));
  settle(browser_log_, centre);
  // The gesture itself never reached the browser.
  EXPECT_FALSE(browser_log_.has("press right"));
  EXPECT_FALSE(browser_log_.has("drag"));
  EXPECT_FALSE(browser_log_.has("release right"));
}

// The script engine is loaded for the first script a rule runs: the default rules run none, so
// after a gesture the agent still maps neither the engine module nor Qt's JavaScript engine.
TEST_F(GestureAgentEndToEndTest, AgentWhoseRulesRunNoScriptMapsNoScriptEngine) {
  const QPoint centre = *browser_log_.centreOf(kBrowserWindow);
  leftDrag60(centre);
  ASSERT_TRUE(browser_log_.waitFor("key_release Left alt VaziVuveroz")) << agentLog();
  const std::string maps =
      platform::readFile("/proc/" + std::to_string(agent_->pid()) + "/maps").value_or("");
  ASSERT_NE(maps.find("libQt6Widgets"), std::string::npos) << "not the agent's maps";
  EXPECT_EQ(maps.find("strokely_script_engine"), std::string::npos);
  EXPECT_EQ(maps.find("libQt6Qml"), std::string::npos);
}

TEST_F(GestureAgentEndToEndTest, PlainRightClickReachesTheBrowserAtThePressLocation) {
  const QPoint centre = *browser_log_.centreOf(kBrowserWindow);
  xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "3"});
  ASSERT_TRUE(browser_log_.waitFor(at("release right", centre, kBrowserWindow))) << agentLog();
  const auto lines = browser_log_.lines();
  const auto press =
      std::find(lines.begin(), lines.end(), at("press right", centre, kBrowserWindow));
  const auto release =
      std::find(lines.begin(), lines.end(), at("release right", centre, kBrowserWindow));
  EXPECT_TRUE(press < release) << "the press comes first";
  EXPECT_EQ(browser_log_.count("press right"), 1u);
  EXPECT_TRUE(browser_log_.has(at("context_menu", centre, kBrowserWindow)));
  EXPECT_FALSE(browser_log_.has("key_press"));
  // One press seen: the replayed copies went past the agent.
  EXPECT_EQ(agentLogCount("frontBundleName is org.vazivuveroz.VaziVuveroz"), 1u);
}

TEST_F(GestureAgentEndToEndTest, DragOverTheImageViewerPassesUntouched) {
  const QPoint centre = *browser_log_.centreOf(kViewerWindow);
  leftDrag60(centre);
  ASSERT_TRUE(browser_log_.waitFor("release right")) << agentLog();
  EXPECT_TRUE(browser_log_.has(at("press right", centre, kViewerWindow)));
  EXPECT_GE(browser_log_.count("drag "), 3u);
  EXPECT_TRUE(browser_log_.has(at("release right", centre - QPoint(60, 0), kViewerWindow)));
  EXPECT_TRUE(agentLogHas("找到你了！！！"));
  settle(browser_log_, *browser_log_.centreOf(kBrowserWindow));
  EXPECT_FALSE(browser_log_.has("key_press Left"));
}

TEST_F(GestureAgentEndToEndTest, GesturesOffPassEverything) {
  postConfig(R"({"gesture_enabled":false})");
  ASSERT_TRUE(waitUntil([&] { return !grabHeld(); })) << agentLog();
  EXPECT_TRUE(
      agentLogHas(R"([Strokely]notificaiton callback config is {"gesture_enabled":false})"));

  const QPoint centre = *browser_log_.centreOf(kBrowserWindow);
  leftDrag60(centre);
  ASSERT_TRUE(browser_log_.waitFor("release right"));
  EXPECT_TRUE(browser_log_.has(at("press right", centre, kBrowserWindow)));
  EXPECT_GE(browser_log_.count("drag "), 3u);
  settle(browser_log_, centre);
  EXPECT_FALSE(browser_log_.has("key_press"));
}

// The agent holds a log queue sized for its few lines: settings of 100 KiB still apply, and their
// line is written, cut, with none dropped.
TEST_F(GestureAgentEndToEndTest, SettingsLargerThanTheAgentsLogQueueApplyAndAreLogged) {
  postConfig(R"({"gesture_enabled":false,"padding":")" + std::string(100 * 1024, 'p') + R"("})");
  ASSERT_TRUE(waitUntil([&] { return !grabHeld(); })) << agentLog();
  postConfig(R"({"path_enabled":true})");
  ASSERT_TRUE(waitUntil([&] { return agentLogHas(R"(config is {"path_enabled":true})"); }))
      << agentLog();
  EXPECT_TRUE(agentLogHas(R"(config is {"gesture_enabled":false,"padding":"pppp)"));
  EXPECT_TRUE(agentLogHas("...(cut)"));
  EXPECT_FALSE(agentLogHas("lines were dropped")) << agentLog();
}

TEST_F(GestureAgentEndToEndTest, ConfigurationPostedOnTheBusChangesTheAgentsSettings) {
  // A value of the wrong kind is ignored: gestures stay on.
  postConfig(R"({"gesture_enabled":"false"})");
  ASSERT_TRUE(waitUntil([&] { return agentLogHas("notificaiton callback config is"); }));
  const QPoint browser = *browser_log_.centreOf(kBrowserWindow);
  leftDrag60(browser);
  ASSERT_TRUE(browser_log_.waitFor("key_press Left alt VaziVuveroz")) << agentLog();

  // Another identifier makes another application the browser.
  postConfig(R"({"bundle_name":"org.example.OtherApp"})");
  ASSERT_TRUE(waitUntil([&] { return !grabHeld(); })) << agentLog();
  activate(kOtherWindow);
  ASSERT_TRUE(waitUntil([&] { return grabHeld(); })) << agentLog();
  leftDrag60(*other_log_.centreOf(kOtherWindow));
  ASSERT_TRUE(other_log_.waitFor("key_press Left alt 其他应用")) << agentLog();
  EXPECT_FALSE(other_log_.has("press right"));
}

TEST_F(GestureAgentEndToEndTest, RightClickInAnotherApplicationReachesItUntouched) {
  activate(kOtherWindow);
  ASSERT_TRUE(waitUntil([&] { return !grabHeld(); })) << agentLog();
  const size_t presses_seen = agentLogCount("frontBundleName is");

  const QPoint centre = *other_log_.centreOf(kOtherWindow);
  xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "3"});
  ASSERT_TRUE(other_log_.waitFor(at("release right", centre, kOtherWindow)));
  EXPECT_TRUE(other_log_.has(at("press right", centre, kOtherWindow)));
  // No grab was held: the agent never saw the click.
  EXPECT_EQ(agentLogCount("frontBundleName is"), presses_seen);
}

// A stopped agent answers no grabbed press, on any thread: its watchdog ends the grab's
// connection, so the pointer goes on to other applications, and the agent ends once it runs again.
TEST_F(GestureAgentEndToEndTest, StoppedAgentDoesNotHoldThePointerStill) {
  const QPoint browser = *browser_log_.centreOf(kBrowserWindow);
  const QPoint other = *other_log_.centreOf(kOtherWindow);
  const pid_t agent = agent_->pid();
  ASSERT_EQ(kill(agent, SIGSTOP), 0);
  xdotool({"mousemove", QString::number(browser.x()), QString::number(browser.y()), "click", "3"});
  xdotool({"mousemove", QString::number(other.x()), QString::number(other.y()), "click", "1"});
  EXPECT_TRUE(other_log_.waitFor("release left")) << agentLog();
  kill(agent, SIGCONT);
  EXPECT_TRUE(waitUntil([&] { return !agent_->running(); })) << agentLog();
  EXPECT_TRUE(agentLogHas("is stopped: its right-button grab was ended"));
}

// The agent grabs the plain button only: the window manager's Alt+right-drag resize still works
// over the browser while the grab is held.
TEST_F(GestureAgentEndToEndTest, AltRightDragStillResizesTheBrowsersWindow) {
  const QRect before = *browser_log_.placementOf(kBrowserWindow);
  // In the lower right quarter: openbox resizes from that corner.
  const QPoint from(before.x() + before.width() * 3 / 4, before.y() + before.height() * 3 / 4);
  QStringList arguments{"mousemove",
                        QString::number(from.x()),
                        QString::number(from.y()),
                        "keydown",
                        "alt",
                        "mousedown",
                        "3"};
  for (int step = 1; step <= 6; ++step) {
    arguments << "sleep"
              << "0.03"
              << "mousemove" << QString::number(from.x() + 10 * step)
              << QString::number(from.y() + 8 * step);
  }
  arguments << "mouseup"
            << "3"
            << "keyup"
            << "alt";
  xdotool(arguments);
  EXPECT_TRUE(waitUntil([&] {
    const QRect now = *browser_log_.placementOf(kBrowserWindow);
    return now.width() > before.width() + 30 && now.height() > before.height() + 20;
  })) << agentLog();
  EXPECT_FALSE(browser_log_.has("press right")) << "the window manager took the press";
  EXPECT_EQ(agentLogCount("frontBundleName is"), 0u) << "the agent never saw it";
}

TEST_F(GestureAgentEndToEndTest, EndingTheBrowsersProcessEndsTheAgent) {
  kill(launched_.at(kBrowser), SIGTERM);
  ASSERT_TRUE(waitUntil([&] { return !agent_->running(); })) << agentLog();
  EXPECT_EQ(agent_->exitCode(), 0) << "the agent did not exit normally";
  EXPECT_TRUE(
      agentLogHas("BrowserTerminated: org.vazivuveroz.VaziVuveroz, bundle name is "
                  "org.vazivuveroz.VaziVuveroz"));
}

TEST_F(GestureAgentEndToEndTest, OverlayDrawsTheTrailAndTheNoteDuringADrag) {
  EXPECT_TRUE(overlayShownDuringLeftDrag("gesture_overlay_during_drag.png"));
  ASSERT_TRUE(browser_log_.waitFor("key_press Left alt VaziVuveroz"));
}

// On a high-density display Qt scales the agent's coordinates; the overlay must still draw under
// the pointer, and a plain click must still reach the browser where it was made.
class ScaledGestureAgentEndToEndTest : public GestureAgentEndToEndTest {
 protected:
  const char* agentScale() const override { return "2"; }
};

TEST_F(ScaledGestureAgentEndToEndTest, OverlayAndClicksStayUnderThePointer) {
  EXPECT_TRUE(overlayShownDuringLeftDrag("gesture_overlay_scaled.png"));
  ASSERT_TRUE(browser_log_.waitFor("key_press Left alt VaziVuveroz")) << agentLog();

  const QPoint centre = *browser_log_.centreOf(kBrowserWindow);
  xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "3"});
  ASSERT_TRUE(browser_log_.waitFor(at("release right", centre, kBrowserWindow))) << agentLog();
  EXPECT_TRUE(browser_log_.has(at("press right", centre, kBrowserWindow)));
}

// Without X11 (no display, or a Wayland session without XWayland) the agent still takes settings
// and ends with the browser, but grabs nothing.
TEST(GestureAgentWithoutX11Test, StaysIdleAndEndsWithTheBrowser) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, QString>> set;
    std::vector<QString> unset;
    const char* reason;
  };
  const Case cases[] = {
      {"no display", {}, {"DISPLAY", "WAYLAND_DISPLAY"}, "[x11] no X display"},
      {"Wayland without XWayland",
       {{"WAYLAND_DISPLAY", "wayland-test"}},
       {"DISPLAY"},
       "[x11] Wayland session without XWayland"},
  };
  const fs::path root =
      fs::path(platform::temporaryDirectory()) / ("gesture_idle_" + std::to_string(getpid()));
  fs::create_directories(root / "data/applications");
  platform::testing::ScopedEnvironment environment;
  environment.set("XDG_DATA_HOME", (root / "home").string());
  environment.set("XDG_DATA_DIRS", (root / "data").string());
  ASSERT_TRUE(platform::writeFileAtomically(
      (root / "data/applications" / (std::string(kBrowser) + ".desktop")).string(),
      "[Desktop Entry]\nType=Application\nExec=sleep 1008\n"));
  platform::Workspace workspace;
  // The browser this case launched; other `sleep 1008`s on the machine are left alone.
  std::optional<int> browser;
  const auto browserListed = [&] {
    const auto running = workspace.runningApplications();
    return std::any_of(running.begin(), running.end(), [&](const auto& application) {
      return application.identifier == kBrowser && application.pid == browser;
    });
  };

  std::unique_ptr<test_support::TestProgram> agent;
  // Nothing is left running, however a case ends.
  const auto cleanUp = [&] {
    if (browser) {
      kill(*browser, SIGKILL);
      browser.reset();
    }
    agent.reset();
  };
  const ScopeExit guard([&] {
    cleanUp();
    fs::remove_all(root);
  });

  for (const Case& c : cases) {
    browser = workspace.launchApplication(kBrowser);
    ASSERT_TRUE(browser.has_value()) << c.name;
    ASSERT_TRUE(waitUntil(browserListed)) << c.name;
    std::vector<std::string> agent_environment{"TRELLIS_LOG=stderr"};
    for (const auto& [name, value] : c.set) {
      agent_environment.push_back((name + "=" + value).toStdString());
    }
    for (const QString& name : c.unset) {
      agent_environment.push_back(name.toStdString());
    }
    const fs::path log_file = root / "agent.log";
    fs::remove(log_file);
    agent = std::make_unique<test_support::TestProgram>(environmentValue("STROKELY"),
                                                        std::vector<std::string>{},
                                                        agent_environment, log_file.string());
    ASSERT_TRUE(agent->started()) << c.name;
    const auto log = [&] { return platform::readFile(log_file.string()).value_or(""); };
    const auto logged = [&](const std::string& text) {
      return log().find(text) != std::string::npos;
    };

    ASSERT_TRUE(waitUntil([&] { return logged("[Strokely]mouse gestures are unavailable"); }))
        << c.name << ": " << log();
    EXPECT_TRUE(logged(c.reason)) << c.name;
    ASSERT_TRUE(platform::DistributedNotificationCenter::defaultCenter().postNotification(
        kConfigNotification, R"({"note_enabled":0})"));
    EXPECT_TRUE(waitUntil([&] { return logged("notificaiton callback config is"); })) << c.name;
    EXPECT_TRUE(agent->running()) << c.name;

    kill(*browser, SIGTERM);
    EXPECT_TRUE(waitUntil([&] { return !agent->running(); })) << c.name << ": " << log();
    EXPECT_EQ(agent->exitCode(), 0) << c.name;
    cleanUp();
  }
}

}  // namespace
