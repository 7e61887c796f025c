/*
 * Supplies the window around the upload tip: the base class asks getContentView for the content,
 * which fills the window from its origin.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_upload_wnd.h"

#include "trellis/dialogs/cloud_collection/cloud_collection_upload_view.h"

namespace trellis {

CloudCollectionUploadWnd::CloudCollectionUploadWnd(const QRectF& content_rect)
    : BaseWindow(content_rect) {
  // The window is found by this title (assistive technology, test hosts).
  setWindowTitle(QString::fromUtf8("云收藏上传"));
}

std::unique_ptr<BaseView> CloudCollectionUploadWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<CloudCollectionUploadView>(QRectF(QPointF(0, 0), content_rect.size()));
}

CloudCollectionUploadView* CloudCollectionUploadWnd::uploadView() const {
  // The cast relies on getContentView creating no other type of view; change both together.
  return static_cast<CloudCollectionUploadView*>(contentView());
}

}  // namespace trellis
