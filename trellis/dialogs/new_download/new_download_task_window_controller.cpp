#include "trellis/dialogs/new_download/new_download_task_window_controller.h"

#include <QVariantAnimation>

#include "platform/ui/window_geometry.h"

namespace trellis {
namespace {

// How long growing or shrinking takes.
constexpr int kResizeMilliseconds = 150;

}  // namespace

NewDownloadTaskWindowController::NewDownloadTaskWindowController()
    : resize_(new QVariantAnimation(this)) {
  resize_->setDuration(kResizeMilliseconds);
  resize_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(resize_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& height) { setHeightKeepingTop(height.toDouble()); });
}

NewDownloadTaskWindowController& NewDownloadTaskWindowController::getInstance() {
  // Lives until the process ends, like every manager of the library.
  static NewDownloadTaskWindowController* controller =
      BaseWndController::create<NewDownloadTaskWindowController>().release();
  return *controller;
}

void NewDownloadTaskWindowController::initWindowFrame() {
  window()->setMinimumSize(int(NewDownloadTaskView::kWidth),
                           int(NewDownloadTaskView::kMinimumHeight));
  window()->setMaximumSize(int(NewDownloadTaskView::kWidth),
                           int(NewDownloadTaskView::kMaximumHeight));
  // The dialog starts collapsed, at its minimum size.
  QRectF frame = ui::windowFrame(window());
  frame.setHeight(NewDownloadTaskView::kMinimumHeight);
  ui::setWindowFrame(window(), frame);
}

bool NewDownloadTaskWindowController::isResizing() const {
  return resize_->state() == QAbstractAnimation::Running;
}

void NewDownloadTaskWindowController::ChangeWndFrame(bool expand) {
  if (!window()) {
    return;
  }
  // A change still on its way counts as made.
  const double height =
      isResizing() ? resize_->endValue().toDouble() : ui::windowFrame(window()).height();
  const double from =
      expand ? NewDownloadTaskView::kMinimumHeight : NewDownloadTaskView::kMaximumHeight;
  if (height != from) {
    return;
  }
  resize_->stop();
  resize_->setStartValue(ui::windowFrame(window()).height());
  resize_->setEndValue(expand ? NewDownloadTaskView::kMaximumHeight
                              : NewDownloadTaskView::kMinimumHeight);
  resize_->start();
}

void NewDownloadTaskWindowController::setHeightKeepingTop(double height) {
  if (!window()) {
    return;
  }
  // Bottom-left coordinates: the top edge is the frame's y plus its height.
  QRectF frame = ui::windowFrame(window());
  const double top = frame.y() + frame.height();
  frame.setHeight(height);
  frame.moveTop(top - height);
  ui::setWindowFrame(window(), frame);
}

}  // namespace trellis
