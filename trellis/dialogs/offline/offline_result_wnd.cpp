/*
 * Ties a window to its content: getContentView() makes an OfflineResultView at the origin with the
 * window's content size, and resultView() casts contentView() back to that type.
 */
#include "trellis/dialogs/offline/offline_result_wnd.h"

#include "trellis/dialogs/offline/offline_result_view.h"

namespace trellis {

OfflineResultWnd::OfflineResultWnd(const QRectF& content_rect) : BaseWindow(content_rect) {}

OfflineResultView* OfflineResultWnd::resultView() const {
  return static_cast<OfflineResultView*>(contentView());
}

std::unique_ptr<BaseView> OfflineResultWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<OfflineResultView>(QRectF(QPointF(0, 0), content_rect.size()));
}

}  // namespace trellis
