/*
 * Supplies a titled window whose content is the result view, and gives typed access to that view.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_result_wnd.h"

#include "trellis/dialogs/cloud_collection/cloud_collection_result_view.h"

namespace trellis {

CloudCollectionResultWnd::CloudCollectionResultWnd(const QRectF& content_rect)
    : BaseWindow(content_rect) {
  // The window is found by this title (assistive technology, test hosts).
  setWindowTitle(QString::fromUtf8("云收藏结果"));
}

// The position in content_rect is dropped: the view fills the window from its own origin.
std::unique_ptr<BaseView> CloudCollectionResultWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<CloudCollectionResultView>(QRectF(QPointF(0, 0), content_rect.size()));
}

CloudCollectionResultView* CloudCollectionResultWnd::resultView() const {
  // The unchecked cast relies on getContentView creating this type.
  return static_cast<CloudCollectionResultView*>(contentView());
}

}  // namespace trellis
