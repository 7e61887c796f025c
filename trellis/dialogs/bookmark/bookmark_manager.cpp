/*
 * Keeps one dialog controller for the process, creates it at the first show and routes browser
 * lists to its view.
 */
#include "trellis/dialogs/bookmark/bookmark_manager.h"

namespace trellis {

BookmarkManager& BookmarkManager::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static BookmarkManager* manager = new BookmarkManager;
  return *manager;
}

BookmarkManager::BookmarkManager() = default;
BookmarkManager::~BookmarkManager() = default;

void BookmarkManager::showBookmarkImportWnd(const WndParam& param,
                                            const std::string& extra_param,
                                            HostCallback callback,
                                            void* user_data) {
  // Later shows reuse the controller, and each passes its own callback and user data.
  if (!controller_) {
    controller_ = BaseWndController::create<BookmarkImportWndController>();
  }
  controller_->show(&param, extra_param, callback, user_data);
}

void BookmarkManager::onBrowserListLoaded(const std::string& browsers) {
  // No controller exists before the first show, and its view may be null; either way the list is
  // ignored.
  if (BookmarkImportView* view = controller_ ? controller_->view() : nullptr) {
    view->onBrowserListLoaded(browsers);
  }
}

}  // namespace trellis
