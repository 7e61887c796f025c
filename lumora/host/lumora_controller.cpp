#include "lumora/host/lumora_controller.h"

#include <QGuiApplication>
#include <QScreen>

#include "lumora/host/notification_center.h"
#include "lumora/model/images_model.h"
#include "lumora/window/lumora_window_controller.h"
#include "lumora/window/viewer_geometry.h"
#include "platform/base/idle_steps.h"
#include "platform/base/log.h"
#include "platform/base/secret_mask.h"
#include "platform/ui/application.h"

namespace lumora {
namespace {

// The largest the first picture is shown: the main screen's visible area less the title bar, in
// pixels (the window opens there and takes that picture's size).
QSize firstPictureBox() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    return {};
  }
  const QSizeF visible = screen->availableGeometry().size();
  const QSizeF box(visible.width(), visible.height() - ViewerGeometry::kTitleBarHeight);
  // Qt reports screen geometry in device-independent units, so the title bar is taken off before
  // scaling. At a ratio of 2, an area 1440 wide gives a box 2880 pixels wide.
  return (box * screen->devicePixelRatio()).toSize();
}

}  // namespace

LumoraController& LumoraController::getInstance() {
  // A local static is initialised once, even if several threads make the first call together.
  static LumoraController* instance = new LumoraController();
  return *instance;
}

void LumoraController::show(std::string json, ViewerCallback callback) {
  PLATFORM_LOG_HERE("json = %s", json.c_str());
  PLATFORM_LOG_HERE("path = %s", resource_bundle_path().c_str());
  {
    std::lock_guard lock(mutex_);
    callback_ = callback;
  }
  ui::postUiTask([json = std::move(json)] { getInstance().showOnMainThread(json); });
}

void LumoraController::showOnMainThread(const std::string& json) {
  if (imageViewController_ && imageViewController_->isInModalRun()) {
    // The old viewer's dialog is on the stack: end it, and replace the viewer once it is gone.
    imageViewController_->cancelModalRuns();
    ui::postUiTask([json] { getInstance().showOnMainThread(json); });
    return;
  }
  if (imageViewController_) {
    imageViewController_->close();
  }
  PLATFORM_LOG_HERE("init ImagesModel");
  std::shared_ptr<ImagesModel> model = ImagesModel::initWithJson(json, firstPictureBox());
  if (!model) {
    return;
  }
  PLATFORM_LOG_HERE("open image viewer");
  auto controller = std::make_unique<LumoraWindowController>(model);
  if (!controller->isWindowLoaded()) {
    return;
  }
  if (imageViewController_) {
    releaseAfterFirstPicture(std::move(imageViewController_), model.get());
  }
  imageViewController_ = std::move(controller);
  imageViewController_->showWindow();
}

void LumoraController::releaseAfterFirstPicture(std::unique_ptr<LumoraWindowController> replaced,
                                                const ImagesModel* model) {
  replaced->stopObservingModel();
  replaced_.push_back(std::move(replaced));
  auto& center = NotificationCenter::defaultCenter();
  center.removeObserver(first_picture_observer_);
  first_picture_observer_ = 0;
  if (model->images().empty()) {
    releaseReplacedWhenIdle();  // no picture will ever be announced for this list
    return;
  }
  first_picture_observer_ =
      center.addObserver(LUMORA_MODEL_IMAGE_LOADED, model, [this](const nlohmann::json&) {
        NotificationCenter::defaultCenter().removeObserver(first_picture_observer_);
        first_picture_observer_ = 0;
        releaseReplacedWhenIdle();
      });
}

void LumoraController::releaseReplacedWhenIdle() {
  platform::runInIdleSteps({[this] {
    replaced_.clear();
    return false;
  }});
}

std::string LumoraController::cookie() const {
  static constexpr std::string_view kPrefix = "Cookie: ";
  std::lock_guard lock(mutex_);
  // "Cookie: sid=1" gives "sid=1"; a text without the prefix is returned whole.
  return cookie_.starts_with(kPrefix) ? cookie_.substr(kPrefix.size()) : cookie_;
}

void LumoraController::setCookie(std::string cookie) {
  // Registered before it is stored: no log line can show it from then on.
  platform::registerSecret(cookie);
  std::lock_guard lock(mutex_);
  cookie_ = std::move(cookie);
}

std::string LumoraController::resource_bundle_path() const {
  std::lock_guard lock(mutex_);
  return resource_bundle_path_;
}

void LumoraController::setResourceBundlePath(std::string path) {
  std::lock_guard lock(mutex_);
  resource_bundle_path_ = std::move(path);
}

void LumoraController::close() {
  if (imageViewController_) {
    imageViewController_->close();
  }
}

void LumoraController::MsgBubbleSendImage(const std::string& info) {
  DoCallBack(kLumoraCommandSendImage, info);
}

void LumoraController::OpenSvg(const std::string& url) {
  DoCallBack(kLumoraCommandOpenImagePage, url);
}

void LumoraController::MsgBubbleUpdateCustomFace() {
  DoCallBack(kLumoraCommandCustomFaceUpdate);
}

void LumoraController::MsgBubbleSendImageCallBack(int result) {
  if (imageViewController_) {
    imageViewController_->MsgBubbleSendImageCallBack(result);
  }
}

void LumoraController::DoCallBack(int command, const std::string& data) {
  platform::logf("DoCallBack cmd=%d, data is %s", command, data.c_str());
  // callback() copies the pointer and releases the mutex, so the host can call setCookie() or
  // show() from inside its callback without a deadlock.
  const ViewerCallback host = callback();
  if (!host) {
    platform::logLine("callback is nil.");
    return;
  }
  // The text is borrowed from the caller's string, so a host that needs it later must copy it.
  host(command, data.c_str(), data.size());
}

void LumoraController::DoCallBack(int command) {
  DoCallBack(command, std::string());
}

ViewerCallback LumoraController::callback() const {
  std::lock_guard lock(mutex_);
  return callback_;
}

}  // namespace lumora
