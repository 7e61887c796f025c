#pragma once

#include <memory>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/dialogs/bookmark/bookmark_import_view.h"
#include "trellis/trellis.h"
#include "trellis/ui/dialog_controller.h"

namespace trellis {

using BookmarkImportWndController = DialogController<BookmarkImportView>;

// Owns the bookmark import dialog (window type 7) and hands it the host's browser list (host
// message 0). Main thread; one for the process.
class BookmarkManager {
 public:
  static BookmarkManager& getInstance();
  BookmarkManager(const BookmarkManager&) = delete;
  BookmarkManager& operator=(const BookmarkManager&) = delete;

  void showBookmarkImportWnd(const WndParam& param,
                             const std::string& extra_param,
                             HostCallback callback,
                             void* user_data);
  // A list that arrives while there is no dialog is dropped.
  void onBrowserListLoaded(const std::string& browsers);

  BookmarkImportWndController* controller() const { return controller_.get(); }

 private:
  BookmarkManager();
  ~BookmarkManager();

  std::unique_ptr<BookmarkImportWndController> controller_;
};

}  // namespace trellis
