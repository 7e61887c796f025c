/*
 * Sends each show request to the controller for that kind of window, made on the first request and
 * kept from then on. Later requests therefore pass their data and callback to the same controller.
 */
#include "trellis/dialogs/offline/offline_manager.h"

namespace trellis {

// The object is never deleted, so its destructor does not run at process exit and the controllers
// are not torn down during static destruction, when the Qt application may be gone.
OfflineManager& OfflineManager::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static OfflineManager* manager = new OfflineManager;
  return *manager;
}

OfflineManager::OfflineManager() = default;
OfflineManager::~OfflineManager() = default;

void OfflineManager::showNoteResultWnd(const WndParam& param,
                                       const std::string& extra_param,
                                       HostCallback callback,
                                       void* user_data) {
  if (!note_controller_) {
    note_controller_ = BaseWndController::create<NoteResultWndController>();
  }
  note_controller_->show(&param, extra_param, callback, user_data);
}

void OfflineManager::showOfflineResultWnd(const WndParam& param,
                                          const std::string& extra_param,
                                          HostCallback callback,
                                          void* user_data) {
  if (!offline_controller_) {
    offline_controller_ = BaseWndController::create<OfflineResultWndController>();
  }
  offline_controller_->show(&param, extra_param, callback, user_data);
}

}  // namespace trellis
