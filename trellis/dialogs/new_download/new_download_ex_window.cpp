/*
 * Titles the dialog's window and creates the view that fills it, which exView hands back under its
 * own type.
 */
#include "trellis/dialogs/new_download/new_download_ex_window.h"

#include "trellis/dialogs/new_download/new_download_ex_view.h"

namespace trellis {

NewDownloadExWindow::NewDownloadExWindow(const QRectF& content_rect) : BaseWindow(content_rect) {
  setWindowTitle(QString::fromUtf8(NewDownloadDialogView::kTitle));
}

NewDownloadExView* NewDownloadExWindow::exView() const {
  // The cast is unchecked and relies on getContentView creating this type.
  return static_cast<NewDownloadExView*>(contentView());
}

std::unique_ptr<BaseView> NewDownloadExWindow::getContentView(const QRectF& content_rect) {
  return BaseView::create<NewDownloadExView>(QRectF(QPointF(0, 0), content_rect.size()));
}

}  // namespace trellis
