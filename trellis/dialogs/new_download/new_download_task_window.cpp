/*
 * Supplies the address dialog's window with its title and its content view.
 */
#include "trellis/dialogs/new_download/new_download_task_window.h"

#include "trellis/dialogs/new_download/new_download_task_view.h"

namespace trellis {

NewDownloadTaskWindow::NewDownloadTaskWindow(const QRectF& content_rect)
    : BaseWindow(content_rect) {
  setWindowTitle(QString::fromUtf8(NewDownloadDialogView::kTitle));
}

NewDownloadTaskView* NewDownloadTaskWindow::taskView() const {
  // The cast holds because getContentView creates a NewDownloadTaskView.
  return static_cast<NewDownloadTaskView*>(contentView());
}

std::unique_ptr<BaseView> NewDownloadTaskWindow::getContentView(const QRectF& content_rect) {
  // Just the size is taken over: the view starts at 0, 0 wherever content_rect lies.
  return BaseView::create<NewDownloadTaskView>(QRectF(QPointF(0, 0), content_rect.size()));
}

}  // namespace trellis
