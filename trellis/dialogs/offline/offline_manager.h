#pragma once

#include <memory>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/dialogs/offline/note_result_view.h"
#include "trellis/dialogs/offline/offline_result_view.h"
#include "trellis/trellis.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {

using NoteResultWndController = DialogController<NoteResultView>;
using OfflineResultWndController = DialogController<OfflineResultView>;

// Owns the note result (window type 8) and offline result (window type 9) windows, each made
// on its first show and refilled by every later one. Main thread; one for the process.
class OfflineManager {
 public:
  static OfflineManager& getInstance();
  OfflineManager(const OfflineManager&) = delete;
  OfflineManager& operator=(const OfflineManager&) = delete;

  void showNoteResultWnd(const WndParam& param,
                         const std::string& extra_param,
                         HostCallback callback,
                         void* user_data);
  void showOfflineResultWnd(const WndParam& param,
                            const std::string& extra_param,
                            HostCallback callback,
                            void* user_data);

  NoteResultWndController* noteController() const { return note_controller_.get(); }
  OfflineResultWndController* offlineController() const { return offline_controller_.get(); }

 private:
  OfflineManager();
  ~OfflineManager();

  std::unique_ptr<NoteResultWndController> note_controller_;
  std::unique_ptr<OfflineResultWndController> offline_controller_;
};

}  // namespace trellis
