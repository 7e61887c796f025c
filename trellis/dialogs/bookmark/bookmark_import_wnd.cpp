/*
 * Hosts the import view as the window's content and passes browser lists on to it.
 */
#include "trellis/dialogs/bookmark/bookmark_import_wnd.h"

#include "trellis/dialogs/bookmark/bookmark_import_view.h"

namespace trellis {

BookmarkImportWnd::BookmarkImportWnd(const QRectF& content_rect) : BaseWindow(content_rect) {
  setWindowTitle(QString::fromUtf8("导入书签"));
}

BookmarkImportView* BookmarkImportWnd::importView() const {
  // The unchecked cast relies on getContentView, which creates this type of view.
  return static_cast<BookmarkImportView*>(contentView());
}

void BookmarkImportWnd::onBrowserListLoaded(const std::string& browsers) {
  if (BookmarkImportView* view = importView()) {
    view->onBrowserListLoaded(browsers);
  }
}

std::unique_ptr<BaseView> BookmarkImportWnd::getContentView(const QRectF& content_rect) {
  // The view starts at (0, 0) and takes just the size, because content_rect's origin does not
  // apply inside the window.
  return BaseView::create<BookmarkImportView>(QRectF(QPointF(0, 0), content_rect.size()));
}

}  // namespace trellis
