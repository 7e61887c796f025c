/*
 * Wraps a TransferTipView in a window and forwards the type and status to it. Both forwarders do
 * nothing while there is no content view.
 */
#include "trellis/dialogs/transfer/transfer_tip_wnd.h"

#include "trellis/dialogs/transfer/transfer_tip_view.h"

namespace trellis {

TransferTipWnd::TransferTipWnd(const QRectF& content_rect) : BaseWindow(content_rect) {
  // Other programs (the gesture agent) recognise the window by this title.
  setWindowTitle(QString::fromUtf8("传输管理"));
}

std::unique_ptr<BaseView> TransferTipWnd::getContentView(const QRectF& content_rect) {
  // The view is placed in window coordinates, so only the size is kept: a content rect at (500,
  // 300) still gives a view at (0, 0).
  return BaseView::create<TransferTipView>(QRectF(QPointF(0, 0), content_rect.size()));
}

TransferTipView* TransferTipWnd::tipView() const {
  // The cast is unchecked and relies on getContentView creating this very type.
  return static_cast<TransferTipView*>(contentView());
}

void TransferTipWnd::setType(int32_t type) {
  if (TransferTipView* view = tipView()) {
    view->setType(type);
  }
}

void TransferTipWnd::updateStatus(const TransferTipData& data) {
  if (TransferTipView* view = tipView()) {
    view->updateStatus(data);
  }
}

}  // namespace trellis
