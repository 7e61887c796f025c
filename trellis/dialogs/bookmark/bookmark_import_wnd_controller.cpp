/*
 * Creates the import window on demand and relays browser lists to it, dropping a list when there
 * is no window.
 */
#include "trellis/dialogs/bookmark/bookmark_import_wnd_controller.h"

#include "trellis/dialogs/bookmark/bookmark_import_view.h"
#include "trellis/dialogs/bookmark/bookmark_import_wnd.h"

namespace trellis {

BookmarkImportWnd* BookmarkImportWndController::importWnd() const {
  return static_cast<BookmarkImportWnd*>(window());
}

void BookmarkImportWndController::initWindow() {
  // An existing window is kept, so repeated calls create no second one; location and radius are
  // set again each time.
  if (!window()) {
    setWindow(BaseWindow::create<BookmarkImportWnd>(
        QRectF(0, 0, BookmarkImportView::kWidth, BookmarkImportView::kHeight)));
  }
  setLocation(0);
  // The view draws itself with rounded corners; the window's own corners match them.
  setRadius(10.0);
}

void BookmarkImportWndController::onBrowserListLoaded(const std::string& browsers) {
  if (BookmarkImportWnd* wnd = importWnd()) {
    wnd->onBrowserListLoaded(browsers);
  }
}

}  // namespace trellis
