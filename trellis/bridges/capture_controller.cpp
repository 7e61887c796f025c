/*
 * Turns host requests into work on the main thread and into calls between the browser and the
 * capture tool. A load waits a second, finds or launches the tool, then starts the thread that
 * publishes the server connection; calls that need handling are posted from there to the main
 * thread. Outgoing calls depend on connection_, which is null until that thread has registered its
 * name and again after it stops, so a message sent too early is logged and dropped. A repeating
 * check reopens a missing tool until capture is closed or the application ends.
 */
#include "trellis/bridges/capture_controller.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/workspace.h"
#include "platform/ipc/named_connection.h"
#include "platform/ipc/session_bus_names.h"
#include "platform/ui/application.h"
#include "platform/ui/delayed_tasks.h"
#include "platform/ui/one_shot_timer.h"
#include "platform/ui/termination_notifier.h"
#include "trellis/base/resources.h"
#include "trellis/bridges/helper_running.h"

namespace trellis {
namespace {

constexpr int32_t kCaptureImageCommand = kTrellisCommandCaptureImage;

}  // namespace

CaptureController& CaptureController::getInstance() {
  // Lives as long as the library: the tool may call back at any time.
  static auto* instance = new CaptureController;
  return *instance;
}

CaptureController::CaptureController() : alive_(std::make_shared<bool>(true)) {
  onMainThread([this] { initParam(); });
}

// The thread goes first because it runs a member function of this object. The termination signal
// is cut by hand, since its lambda holds a bare this and has no receiver object whose end would
// cut it.
CaptureController::~CaptureController() {
  stopConnectionThread();
  QObject::disconnect(termination_);
}

void CaptureController::onMainThread(std::function<void()> task) {
  // The task holds only a weak pointer, so one still queued when the controller is destroyed finds
  // the flag gone and does nothing.
  auto guarded = [alive = std::weak_ptr<bool>(alive_), task = std::move(task)] {
    if (alive.lock()) {
      task();
    }
  };
  if (platform::isMainThread() && ui::ensureApplication()) {
    guarded();
  } else {
    ui::postUiTask(std::move(guarded));
  }
}

void CaptureController::initParam() {
  delayed_ = std::make_unique<ui::DelayedTasks>();
  termination_ = QObject::connect(&ui::TerminationNotifier::instance(),
                                  &ui::TerminationNotifier::applicationWillTerminate,
                                  [this] { appWillTerminate(); });
}

void CaptureController::initCapture(HostCallback callback) {
  callback_.store(callback);
  onMainThread([this] {
    loadCaptureApp();
    // Both steps are due a second from now. If the connection is not up when the settings are due,
    // they are dropped, and the tool can still get them by calling requestInitCaptureInfo with
    // isOnlyInit.
    AsyncSendMessageToClipsterAppCommunicate();
    // A repeated initCapture must not start a second chain of checks. The timer object is kept
    // after a close and used again.
    if (!watchdog_running_) {
      watchdog_running_ = true;
      if (!timer_) {
        timer_ = ui::OneShotTimer::create();
      }
      armWatchdog();
    }
  });
}

// The timer fires once, so each check arms the next one. The flag is read after the check, and
// once stopCaptureApp has cleared it the chain ends.
void CaptureController::armWatchdog() {
  timer_->start(kWatchdogSeconds, [this] {
    RelanuchClipster();
    if (watchdog_running_) {
      armWatchdog();
    }
  });
}

void CaptureController::showCaptureWindow(bool is_area) {
  onMainThread([this, is_area] {
    loadCaptureApp();
    // The load is only queued, so this request needs a connection published earlier; without one
    // it is logged and lost.
    beginScreenCapture(is_area);
  });
}

void CaptureController::closeCaptureWindow() {
  onMainThread([this] { stopCaptureApp(); });
}

void CaptureController::updateCaptureSetting(const std::string& text) {
  if (parseData(text)) {
    onMainThread([this] { AsyncSendMessageToClipsterAppCommunicate(); });
  }
}

// Merges rather than replaces: a flag that is absent or not a boolean keeps its old value. With
// {"kSaveToDeskDefault":true,"kSaveOriginRetain":"yes"} only the desk flag changes. False means
// that nothing was changed, so the caller sends nothing.
bool CaptureController::parseData(const std::string& text) {
  if (text.empty()) {
    platform::logLine("!!![CaptureController]parse data is nil");
    return false;
  }
  const std::optional<platform::Json> parsed = platform::parseJson(text);
  if (!parsed || !parsed->is_object()) {
    platform::logf("!!![CaptureController]parse data failed!, data is %s", text.c_str());
    return false;
  }
  const platform::JsonReader reader(*parsed);
  // Host threads may write these fields while the main thread reads them in settings(); one lock
  // over all three keeps an update from being seen half done.
  std::lock_guard lock(settings_mutex_);
  if (const platform::Json* value = reader.member("kSaveOriginRetain");
      value && value->is_boolean()) {
    kScreenCaptureSavaOriginSize = value->get<bool>();
  }
  if (const platform::Json* value = reader.member("kSaveToDeskDefault");
      value && value->is_boolean()) {
    kScreenCaptureSavaToDesk = value->get<bool>();
  }
  reader.readString("kSaveDefaultPath", kSaveDefaultPath);
  return true;
}

platform::Json CaptureController::settings() const {
  std::lock_guard lock(settings_mutex_);
  return {{"kSaveOriginRetain", kScreenCaptureSavaOriginSize},
          {"kSaveToDeskDefault", kScreenCaptureSavaToDesk},
          {"kSaveDefaultPath", kSaveDefaultPath}};
}

void CaptureController::loadCaptureApp() {
  AsyncLoadCaptureApp();
}

void CaptureController::AsyncLoadCaptureApp() {
  platform::logLine("[CaptureController]asyn load captue app");
  delayed_->add(kLoadDelaySeconds, [this] {
    if (LoadAppWithIdentifier(kToolIdentifier)) {
      addCommunicationWithApp();
    }
  });
  platform::logLine("[CaptureController]asyn load captue app end");
}

// A tool that already runs counts as success, so the caller still publishes the connection for it.
bool CaptureController::LoadAppWithIdentifier(const std::string& identifier) {
  if (IsAppRunningWithIdentifier(identifier)) {
    return true;
  }
  platform::logLine("[CaptureController]launch capture app");
  const std::string path = getResourceParentDir() + "/" + kToolProgram;
  const bool launched = platform::Workspace::sharedWorkspace().launchApplicationAtPath(path, {});
  platform::logLine(launched ? "[CaptureController]launch capture app succuss !"
                             : "[CaptureController]launch capture app failed !");
  return launched;
}

bool CaptureController::IsAppRunningWithIdentifier(const std::string& identifier) const {
  return isHelperRunning("CaptureController", identifier);
}

// An existing thread means the connection was already set up, so repeated loads start no second
// one. stopConnectionThread resets the pointer, which lets a later load begin anew.
void CaptureController::addCommunicationWithApp() {
  if (msgThread) {
    return;
  }
  connection_thread_ended_.store(false);
  msgThread.reset(QThread::create([this] { createNewConnectionThread(); }));
  msgThread->setObjectName("zelk_capture_connection");
  msgThread->start();
}

void CaptureController::createNewConnectionThread() {
  platform::logLine("browser-capture-server-: createNewConnectionThread: begin");
  // Every call of the tool is handed to the main thread without waiting.
  auto onMain = [this](auto member) {
    return [this, member](const platform::Json& dictionary) {
      onMainThread([this, member, dictionary] { (this->*member)(dictionary); });
    };
  };
  platform::NamedConnection connection({
      {"finishCaptureImage", onMain(&CaptureController::finishCaptureImageMainThread)},
      {"requestInitCaptureInfo", onMain(&CaptureController::requestInitCaptureInfo)},
      {"failToResignHotKey", onMain(&CaptureController::failToResignHotKey)},
      {"openAdvancedSetting", [](const platform::Json&) {}},
  });
  connection.registerName(kServerName);
  // Set only after the name is registered, because calls go out only through a non-null pointer.
  connection_.store(&connection);
  captureServerConnection = &connection;
  platform::logLine("browser-capture-server-: createNewConnectionThread: running");
  QEventLoop loop;
  loop.exec();
  // Withdrawn before the object is invalidated and then destroyed on return, so later checks find
  // null and not a dead connection.
  connection_.store(nullptr);
  captureServerConnection = nullptr;
  connection.invalidate();
  platform::logLine("browser-capture-server-: createNewConnectionThread: stop");
  connection_thread_ended_.store(true, std::memory_order_release);
}

void CaptureController::stopConnectionThread() {
  if (!msgThread) {
    return;
  }
  // quit() ends the event loop in createNewConnectionThread. The wait does not deadlock with that
  // thread's handlers, since they post to the main thread without waiting for it.
  msgThread->quit();
  msgThread->wait();
  // QThread::wait orders the thread's last steps before what follows through Qt's own locks,
  // which ThreadSanitizer cannot see; reading the thread's last store states the same order
  // where it can.
  (void)connection_thread_ended_.load(std::memory_order_acquire);
  msgThread.reset();
}

// Ends the connection and the watchdog but leaves the tool's process running.
void CaptureController::stopCaptureApp() {
  stopConnectionThread();
  watchdog_running_ = false;
  if (timer_) {
    timer_->stop();
  }
}

void CaptureController::appWillTerminate() {
  stopCaptureApp();
}

void CaptureController::RelanuchClipster() {
  if (!platform::SessionBusNames::namesWithPrefix(kToolIdentifier).empty()) {
    return;
  }
  platform::logf("RelanuchClipster: %s", "the capture tool is not running; it is opened again");
  loadCaptureApp();
  AsyncSendMessageToClipsterAppCommunicate();
}

void CaptureController::AsyncSendMessageToClipsterAppCommunicate() {
  delayed_->add(kSendDelaySeconds, [this] { sendMessageToClipsterAppCommunicate(); });
}

bool CaptureController::connectionIsValid() const {
  const platform::NamedConnection* connection = connection_.load();
  return connection && connection->isValid();
}

void CaptureController::sendMessageToClipsterAppCommunicate() {
  if (!connectionIsValid()) {
    platform::logf("%s.%d captureServerConnection is nil or not valid.",
                   "sendMessageToClipsterAppCommunicate", __LINE__);
    return;
  }
  platform::NamedConnection::callRootObject(kClientName, "requestInitCaptureInfoAck", settings());
}

void CaptureController::beginScreenCapture(bool is_area) {
  if (!connectionIsValid()) {
    platform::logLine("beginScreenCapture failed!");
    return;
  }
  platform::logf("[beginScreenCapture] area_capture = %s", is_area ? "y" : "n");
  platform::NamedConnection::callRootObject(kClientName, "beginCaptureImage",
                                            {{"kIsAreaCapture", is_area}});
}

void CaptureController::CleanHotCapture() {
  if (!connectionIsValid()) {
    platform::logLine("CleanHotCapture failed!");
    return;
  }
  platform::NamedConnection::callRootObject(kClientName, "cleanHotCapture");
}

void CaptureController::finishCaptureImageMainThread(const platform::Json& dictionary) {
  platform::logf("[Capture]finishCaptureImageMainThread dic = %s", dictionary.dump().c_str());
  std::string path;
  if (platform::JsonReader(dictionary).readString("imagePath", path)) {
    finishCloudCollection(path);
  }
}

void CaptureController::finishCloudCollection(const std::string& path) {
  // Read once, so the null test and the call use the same pointer even if a host thread replaces
  // it in between. The path is valid only during the call, and its size counts bytes without the
  // terminator: "/tmp/a.png" gives 10.
  const HostCallback callback = callback_.load();
  if (callback) {
    callback(kCaptureImageCommand, path.c_str(), static_cast<int32_t>(path.size()), nullptr);
  }
}

void CaptureController::requestInitCaptureInfo(const platform::Json& dictionary) {
  platform::logf("- (void)requestInitCaptureInfo: %s", dictionary.dump().c_str());
  // Stays false when the key is missing, so a bare request takes a full-screen capture.
  bool only_init = false;
  platform::JsonReader(dictionary).readBool("isOnlyInit", only_init);
  if (only_init) {
    sendMessageToClipsterAppCommunicate();
  } else {
    beginScreenCapture(false);
  }
}

void CaptureController::failToResignHotKey(const platform::Json&) {
  // Counts every report but shows the alert for the first alone: three reports leave the count at
  // 3 and one box.
  if (numberOffailToRegister_++ > 0) {
    return;
  }
  auto* alert = new QMessageBox(QMessageBox::Warning, QString(), QString::fromUtf8(kHotKeyWarning));
  alert->addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  // show() does not wait, so the box has to outlive this function; it deletes itself when closed.
  alert->setAttribute(Qt::WA_DeleteOnClose);
  alert->setWindowModality(Qt::ApplicationModal);
  alert->show();
}

}  // namespace trellis
