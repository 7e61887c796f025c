#include "trellis/update/update_wnd.h"

#include "trellis/update/update_view.h"

namespace trellis {

UpdateWnd::UpdateWnd(const QRectF& content_rect) : BaseWindow(content_rect) {
  // Other programs (the gesture agent) recognise the window by this title.
  setWindowTitle(QString::fromUtf8("在线更新"));
}

std::unique_ptr<BaseView> UpdateWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<UpdateView>(QRectF(QPointF(0, 0), content_rect.size()));
}

void UpdateWnd::setUpdateUrl(const std::string& address) {
  if (UpdateView* view = updateView()) {
    view->setUpdateUrl(address);
  }
}

UpdateView* UpdateWnd::updateView() const {
  return static_cast<UpdateView*>(contentView());
}

}  // namespace trellis
