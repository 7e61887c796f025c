/*
 * Gives the tip window its content, a TipView placed at the origin with the size of the window's
 * content rectangle.
 */
#include "trellis/dialogs/tip/tip_wnd.h"

#include "trellis/dialogs/tip/tip_view.h"

namespace trellis {

TipWnd::TipWnd(const QRectF& content_rect) : BaseWindow(content_rect) {}

TipView* TipWnd::tipView() const {
  return static_cast<TipView*>(contentView());
}

std::unique_ptr<BaseView> TipWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<TipView>(QRectF(QPointF(0, 0), content_rect.size()));
}

}  // namespace trellis
