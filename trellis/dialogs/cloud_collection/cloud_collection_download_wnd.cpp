/*
 * Supplies a titled window whose content is the download view, and gives typed access to that
 * view.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_download_wnd.h"

#include "trellis/dialogs/cloud_collection/cloud_collection_download_view.h"

namespace trellis {

CloudCollectionDownloadWnd::CloudCollectionDownloadWnd(const QRectF& content_rect)
    : BaseWindow(content_rect) {
  // The window is found by this title (assistive technology, test hosts).
  setWindowTitle(QString::fromUtf8("云收藏下载"));
}

// The view starts at the window's own origin, so just the size of content_rect is used.
std::unique_ptr<BaseView> CloudCollectionDownloadWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<CloudCollectionDownloadView>(QRectF(QPointF(0, 0), content_rect.size()));
}

CloudCollectionDownloadView* CloudCollectionDownloadWnd::downloadView() const {
  // The unchecked cast relies on getContentView creating this type.
  return static_cast<CloudCollectionDownloadView*>(contentView());
}

}  // namespace trellis
