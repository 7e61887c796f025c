#include "trellis/ui/base_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QWindow>

#include "platform/ui/all_workspaces.h"
#include "platform/ui/local_event_monitor.h"
#include "platform/ui/window_role.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/deactivation_watch.h"

namespace trellis {

BaseWindow::BaseWindow(const QRectF& content_rect)
    : ui::View(content_rect), content_rect_(content_rect), size_change_(frame().size().toSize()) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  ui::setWindowRole(this, ui::WindowRole::kDialog);
  setAttribute(Qt::WA_QuitOnClose, false);
  isRegisterKeyState_ = false;
}

// The subclass part is already destroyed here, so close() reaches BaseWindow::closeEvent and no
// override of it.
BaseWindow::~BaseWindow() {
  close();
}

void BaseWindow::finishConstruction() {
  std::unique_ptr<BaseView> content = getContentView(content_rect_);
  if (content) {
    contentView_ = content.release();
    contentView_->setParent(this);
    contentView_->setFrame(bounds());
    contentView_->show();
  }
  // Has to come after getContentView, because that hook may set isRegisterKeyState_, which is read
  // once here.
  registerKeyStateEventTap();
  // On every workspace and beside full-screen windows; not opaque.
  ui::joinAllWorkspaces(this);
  setAttribute(Qt::WA_TranslucentBackground);
  if (!canBecomeKeyWindow()) {
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  }
}

void BaseWindow::setData(const std::string& extra_param, HostCallback callback, void* user_data) {
  if (contentView_) {
    contentView_->setData(extra_param, callback, user_data);
  }
}

void BaseWindow::windowDidResize() {
  if (contentView_) {
    contentView_->windowDidResize();
  }
}

void BaseWindow::registerKeyStateEventTap() {
  if (!isRegisterKeyState_) {
    return;
  }
  eventTap_ = monitorOutsideClicks(this, [this] { windowDidResignKey(this); });
  // A new observer for each registration: the focus losses of an earlier showing, still queued,
  // go with the observer before.
  resignationObserver_ = observeKeyResignation(this, [this] { windowDidResignKey(this); });
}

// Showing the window again does not restore the monitor; registerKeyStateEventTap would have to
// run again.
void BaseWindow::cancelRegisterKeyEvent() {
  eventTap_.reset();
}

void BaseWindow::windowDidResignKey(QWidget*) {}

std::unique_ptr<BaseView> BaseWindow::getContentView(const QRectF&) {
  return nullptr;
}

void BaseWindow::keyPressEvent(QKeyEvent* event) {
  // Keys that no control took reach the content view first, so a dialog can answer Escape with
  // a command of its own.
  event->accept();
  if (contentView_ && contentView_->keyDown(*event)) {
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    close();
  }
  // Any other key that reaches the window is dropped.
}

void BaseWindow::closeEvent(QCloseEvent* event) {
  // windowHandle() is null until the native window exists.
  if (QWindow* handle = windowHandle(); handle && handle->transientParent()) {
    handle->setTransientParent(nullptr);
  }
  cancelRegisterKeyEvent();
  event->accept();
}

void BaseWindow::resizeEvent(QResizeEvent* event) {
  ui::View::resizeEvent(event);
  if (contentView_) {
    // The view is sized before didResize goes out, since BaseWndController answers that signal by
    // calling windowDidResize on this same view.
    contentView_->setFrame(bounds());
  }
  if (size_change_.update(frame().size().toSize())) {
    emit didResize();
  }
}

}  // namespace trellis
