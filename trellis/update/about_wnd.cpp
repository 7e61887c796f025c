#include "trellis/update/about_wnd.h"

#include "trellis/update/about_view.h"

namespace trellis {

AboutWnd::AboutWnd(const QRectF& content_rect) : BaseWindow(content_rect) {
  // Other programs (the gesture agent) recognise the window by this title.
  setWindowTitle(QString::fromUtf8("关于"));
}

std::unique_ptr<BaseView> AboutWnd::getContentView(const QRectF& content_rect) {
  return BaseView::create<AboutView>(QRectF(QPointF(0, 0), content_rect.size()));
}

}  // namespace trellis
