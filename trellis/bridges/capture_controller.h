#pragma once

#include <QMetaObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/json_reader.h"
#include "trellis/trellis.h"

class QThread;

namespace platform {
class NamedConnection;
}
namespace ui {
class DelayedTasks;
class OneShotTimer;
}  // namespace ui

namespace trellis {

// The browser's side of the screen-capture tool: keeps the tool running, publishes the
// library's named connection on a thread of its own so the tool can call back, passes the
// user's capture settings to the tool, starts captures and reports finished screenshots to the
// host (command 6). The tool runs while it owns its identifier on the session bus; it is
// started as "Clipster" beside the resource bundle. Host calls may come from any thread;
// timers, launches and calls to the host run on the main thread.
class CaptureController {
 public:
  static constexpr char kServerName[] = "VaziVuveroz.Chanel";
  static constexpr char kClientName[] = "Clipster.zelk.Chanel";
  static constexpr char kToolIdentifier[] = "pelto.zelk.com.Clipster";
  static constexpr char kToolProgram[] = "Clipster";
  static constexpr char kHotKeyWarning[] = "截图快捷键已被其他程序使用";
  static constexpr double kWatchdogSeconds = 6.0;
  static constexpr double kLoadDelaySeconds = 1.0;
  static constexpr double kSendDelaySeconds = 1.0;

  static CaptureController& getInstance();
  // The library uses getInstance; tests make controllers of their own.
  CaptureController();
  ~CaptureController();
  CaptureController(const CaptureController&) = delete;
  CaptureController& operator=(const CaptureController&) = delete;

  void initCapture(HostCallback callback);
  void showCaptureWindow(bool is_area);
  void closeCaptureWindow();
  void updateCaptureSetting(const std::string& text);

  // The settings as they would go to the tool now.
  platform::Json settings() const;
  // How often the hot-key warning was shown (at most once).
  int numberOffailToRegister() const { return numberOffailToRegister_; }

 private:
  void initParam();
  void appWillTerminate();
  bool parseData(const std::string& text);
  void loadCaptureApp();
  void AsyncLoadCaptureApp();
  bool LoadAppWithIdentifier(const std::string& identifier);
  bool IsAppRunningWithIdentifier(const std::string& identifier) const;
  void addCommunicationWithApp();
  void createNewConnectionThread();
  void stopConnectionThread();
  void stopCaptureApp();
  void RelanuchClipster();
  void armWatchdog();
  void AsyncSendMessageToClipsterAppCommunicate();
  void sendMessageToClipsterAppCommunicate();
  void beginScreenCapture(bool is_area);
  void CleanHotCapture();
  bool connectionIsValid() const;
  // Runs `task` on the main thread: now when called there, otherwise posted; never once the
  // controller is gone.
  void onMainThread(std::function<void()> task);

  // Calls of the tool, each arriving on the connection thread and run on the main thread.
  void finishCaptureImageMainThread(const platform::Json& dictionary);
  void requestInitCaptureInfo(const platform::Json& dictionary);
  void failToResignHotKey(const platform::Json& dictionary);
  void finishCloudCollection(const std::string& path);

  std::shared_ptr<bool> alive_;
  std::unique_ptr<QThread> msgThread;
  // The connection thread's last store, read once it has been waited for (see
  // stopConnectionThread).
  std::atomic<bool> connection_thread_ended_{false};
  std::atomic<platform::NamedConnection*> connection_{nullptr};
  int numberOffailToRegister_ = 0;
  mutable std::mutex settings_mutex_;
  bool kScreenCaptureSavaOriginSize = false;
  bool kScreenCaptureSavaToDesk = false;
  std::string kSaveDefaultPath;
  std::unique_ptr<ui::DelayedTasks> delayed_;
  std::unique_ptr<ui::OneShotTimer> timer_;
  bool watchdog_running_ = false;
  std::atomic<HostCallback> callback_{nullptr};
  QMetaObject::Connection termination_;
};

}  // namespace trellis
