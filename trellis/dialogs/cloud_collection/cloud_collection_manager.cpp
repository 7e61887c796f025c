/*
 * Routes requests for four kinds of window to one controller each. The four show calls take the
 * same path: get or create the controller, then pass the placement, JSON text, callback and user
 * data on unchanged. Updating and closing do not create anything; they act on what an earlier show
 * call left behind. The controller pointers are the shared state and have no lock, so calls must
 * stay on one thread.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_manager.h"

#include "platform/base/log.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_controller.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_download_view.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_result_view.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_upload_view.h"
#include "trellis/dialogs/keyboard_free_window.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {
namespace {

// Makes the controller on first need; later requests reuse it.
template <typename Controller>
Controller& ensure(std::unique_ptr<Controller>& controller) {
  if (!controller) {
    // CloudCollectionController's constructor is protected, so the controller comes from the
    // create factory rather than std::make_unique.
    controller = BaseWndController::create<Controller>();
  }
  return *controller;
}

}  // namespace

// The instance is allocated and not deleted, so its destructor does not run during static
// destruction, when the Qt application object may already be gone.
CloudCollectionManager& CloudCollectionManager::getInstance() {
  // Kept until the process ends, with its windows.
  static CloudCollectionManager* instance = new CloudCollectionManager;
  return *instance;
}

// Both are defaulted here because the header just forward-declares the controllers, and
// std::unique_ptr needs the complete types to delete them.
CloudCollectionManager::CloudCollectionManager() = default;
CloudCollectionManager::~CloudCollectionManager() = default;

void CloudCollectionManager::showWnd(const WndParam& param,
                                     const std::string& extra_param,
                                     HostCallback callback,
                                     void* user_data) {
  PLATFORM_LOG_HERE("extra_param = %s", extra_param.c_str());
  ensure(mainWndController_).show(&param, extra_param, callback, user_data);
}

void CloudCollectionManager::updateCloudCollectionData(const std::string& url,
                                                       const CloudCollectionCounts& counts) {
  // Counts that arrive before the first show are dropped, not saved for it.
  if (mainWndController_) {
    mainWndController_->updateData(url, counts);
  }
}

void CloudCollectionManager::showUploadWnd(const WndParam& param,
                                           const std::string& extra_param,
                                           HostCallback callback,
                                           void* user_data) {
  ensure(uploadController_).show(&param, extra_param, callback, user_data);
}

void CloudCollectionManager::showDownloadWnd(const WndParam& param,
                                             const std::string& extra_param,
                                             HostCallback callback,
                                             void* user_data) {
  ensure(downloadController_).show(&param, extra_param, callback, user_data);
}

void CloudCollectionManager::showResultWnd(const WndParam& param,
                                           const std::string& extra_param,
                                           HostCallback callback,
                                           void* user_data) {
  ensure(resultController_).show(&param, extra_param, callback, user_data);
}

void CloudCollectionManager::closeUploadWnd() {
  // A controller can exist without a window, so both are tested. Closing keeps the controller for
  // the next showUploadWnd.
  if (uploadController_ && uploadController_->window()) {
    uploadController_->window()->close();
  }
}

}  // namespace trellis
