#pragma once

#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "gesture_agent/agent/gesture_state_machine.h"
#include "gesture_agent/agent/strokely_client_protocol.h"
#include "gesture_agent/overlay/canvas_settings.h"

namespace platform {
class ApplicationTerminationMonitor;
class ProcessExitWatcher;
class Workspace;
}  // namespace platform

namespace gesture {

class CanvasWindowController;
class DirectionRecognizer;
class GesturePlatform;
class RuleList;

// The agent's application object: its settings, its launch and exit steps, the settings the
// browser posts on the session bus, and the end of the agent when the browser ends. Main thread.
class AppDelegate : public StrokelyClientProtocol,
                    public CanvasSettings,
                    public GestureStateMachine::Delegate {
 public:
  // `rules` gives the gesture rules (the shared list by default); `terminate` ends the
  // application; `workspace` tells when applications end.
  AppDelegate(std::unique_ptr<GesturePlatform> platform,
              platform::Workspace& workspace,
              std::function<void()> terminate,
              std::function<RuleList&()> rules = {});
  ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The application's delegate; null before one exists.
  static AppDelegate* appDelegate();

  // The browser's own process, as the browser names it when it starts the agent: its windows are
  // the browser's, and the agent ends when it ends. 0 (the default) leaves both to the browser's
  // identifier. Set before the launch.
  void setBrowserProcess(int pid) { browser_pid_ = pid; }

  // Launch: the overlay, the tap 2 s later, the end of the browser and the browser's settings
  // observed.
  void applicationDidFinishLaunching();
  void applicationWillTerminate();

  // Creates the overlay, the recogniser and the state machine.
  void initParam();
  // Asks for the tap 2 s later, the first time only.
  void AddRightMouseEventDelay();
  // Installs the tap.
  void AddRightMouseEvent();

  std::string frontBundleName();
  void addNotification();
  void removeNotification();
  // An application has ended: the agent ends with the browser.
  void BrowserTerminated(const std::string& identifier);
  // The browser's process `pid` has ended.
  void browserProcessEnded(int pid);
  void closeMouseGestureApp();

  // The settings are written by setGestureConfig only.
  const std::string& bundleName() const { return bundleName_; }
  const std::string& applicationName() const { return applicationName_; }

  // The payload of the settings notification, as the browser posted it: a JSON object is
  // applied with setGestureConfig, anything else is logged and ignored.
  void receiveSettings(const std::string& user_info);

  // StrokelyClientProtocol:
  void setGestureConfig(const platform::Json& config) override;

  // CanvasSettings:
  bool pathEnabled() const override { return pathEnabled_; }
  bool noteEnabled() const override { return noteEnabled_; }

  // GestureStateMachine::Delegate:
  bool enabled() const override { return enabled_; }
  bool IsFrontApp() override;

  // Present after initParam.
  CanvasWindowController* windowController() const { return windowController_.get(); }

 private:
  // The browser's pattern list matches `identifier` (case-insensitive wildcards).
  bool isBrowser(const std::string& identifier) const;
  // The front application is the browser: its process, or an application the pattern list names.
  bool isBrowser(const FrontApplication& front) const;
  // Ends the agent with the browser: its process when known, else any application of its name.
  void watchBrowserEnd();

  std::unique_ptr<GesturePlatform> platform_;
  platform::Workspace& workspace_;
  std::function<void()> terminate_;
  std::function<RuleList&()> rules_;

  std::string bundleName_ = "org.vazivuveroz.VaziVuveroz";
  std::string applicationName_ = "VaziVuveroz";
  bool enabled_ = true;
  bool noteEnabled_ = true;
  bool pathEnabled_ = true;
  int32_t try_num_ = 0;
  int browser_pid_ = 0;

  std::unique_ptr<CanvasWindowController> windowController_;
  std::unique_ptr<DirectionRecognizer> recognizer_;
  std::unique_ptr<GestureStateMachine> state_machine_;
  std::unique_ptr<platform::ApplicationTerminationMonitor> termination_monitor_;
  std::unique_ptr<platform::ProcessExitWatcher> browser_exit_;
  QTimer install_timer_;
  int notification_token_ = 0;
};

}  // namespace gesture
