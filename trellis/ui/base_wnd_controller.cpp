/*
 * Builds a dialog's window and reuses it for later requests. Through create, setWindowAttr lets
 * the initWindow hook supply the window and then applies the look; show passes on the data, places
 * the window and raises it. A size change travels from the window's didResize signal to
 * windowDidResize here and back down to the content view. Frames are in bottom-left screen
 * coordinates, and without a window the methods leave the placement and look alone.
 */
#include "trellis/ui/base_wnd_controller.h"

#include <QEvent>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/ui/window_background_mover.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_level.h"
#include "platform/ui/window_outline.h"
#include "platform/ui/window_role.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/window_placement.h"

namespace trellis {

BaseWndController::BaseWndController() = default;

BaseWndController::~BaseWndController() = default;

void BaseWndController::setWindowAttr() {
  // The hook goes first because the look below reads radius_ and isWindowCanMove_, which it may
  // set. The setters only store their values, so a later change does not reach the window by
  // itself.
  initWindow();
  initWindowAttr();
}

void BaseWndController::initWindowAttr() {
  if (!window_) {
    return;
  }
  initWindowFrame();
  if (BaseView* content = window_->contentView()) {
    content->setBackgroundColor(Qt::white);
    content->setCornerRadius(radius_);
    content->setClipsToBounds(true);
  }
  // Qt hides a visible widget when its window flags change, so the flag is touched only if it is
  // missing.
  if (!window_->windowFlags().testFlag(Qt::FramelessWindowHint)) {
    window_->setWindowFlag(Qt::FramelessWindowHint);
  }
  ui::WindowBackgroundMover::setEnabled(window_.get(), isWindowCanMove_);
  // Clear background with rounded corners that show the desktop, and the shadow.
  window_->setAttribute(Qt::WA_TranslucentBackground);
  ui::setWindowOutline(window_.get(), radius_, true);
}

void BaseWndController::setWindow(std::unique_ptr<BaseWindow> window) {
  if (window_) {
    // The old window lives until the event loop deletes it. Still connected, a late didResize from
    // it would be passed to the new window.
    window_->disconnect(this);
    window_.release()->deleteLater();
  }
  window_ = std::move(window);
  if (window_) {
    connect(window_.get(), &BaseWindow::didResize, this, &BaseWndController::windowDidResize);
  }
}

void BaseWndController::show(const WndParam* param,
                             const std::string& extra_param,
                             HostCallback callback,
                             void* user_data) {
  TRELLIS_ASSERT_MAIN_THREAD();
  // Data goes in before placement: if the view resizes the window while taking it, the origin is
  // worked out from the new size.
  setData(extra_param, callback, user_data);
  setWindowFrame(param);
  if (window_) {
    ui::orderFront(window_.get(), window_->canBecomeKeyWindow());
  }
}

void BaseWndController::setData(const std::string& extra_param,
                                HostCallback callback,
                                void* user_data) {
  if (window_) {
    window_->setData(extra_param, callback, user_data);
  }
}

void BaseWndController::setWindowFrame(const WndParam* param) {
  if (!param) {
    return;
  }
  // Kept so that setWndFrameOrigin can anchor the window again after a size change without a new
  // request.
  point_ = QPointF(static_cast<double>(param->x), static_cast<double>(param->y));
  if (window_) {
    // The host names its browser window as the parent: the dialog belongs to it.
    ui::setTransientFor(window_.get(), static_cast<uint64_t>(param->parent));
  }
  setWndFrameOrigin();
}

void BaseWndController::setWndFrameOrigin() {
  if (!window_) {
    return;
  }
  // Location 0 centres the window and ignores point_.
  if (location_ == 0) {
    ui::setWindowFrameOrigin(window_.get(), ui::centredWindowOrigin(window_.get()));
    return;
  }
  ui::setWindowFrameOrigin(window_.get(),
                           anchoredWindowOrigin(point_, location_, window_->frame().size()));
}

void BaseWndController::windowDidResize() {
  if (window_) {
    window_->windowDidResize();
  }
}

void BaseWndController::resetWindowY(double y) {
  platform::logf("[BaseWndController]resetWindowY start, y = %f", y);
  if (!window_) {
    platform::logf("[BaseWndController]resetWindowY window is nil!");
    return;
  }
  const QRectF frame = ui::windowFrame(window_.get());
  platform::logf("[BaseWndController]resetWindowY old frame = (%f, %f, %f, %f)", frame.x(),
                 frame.y(), frame.width(), frame.height());
  // A frame's y is its bottom edge, so a top-anchored window is lowered by its height: y = 900
  // with height 200 gives 700. Otherwise y is used as it is. point_ does not change, so a later
  // setWndFrameOrigin goes by the last request again.
  const double new_y = anchorsTopEdge(location_) ? y - frame.height() : y;
  const QRectF moved(frame.x(), new_y, frame.width(), frame.height());
  platform::logf("[BaseWndController]resetWindowY new frame = (%f, %f, %f, %f)", moved.x(),
                 moved.y(), moved.width(), moved.height());
  ui::setWindowFrame(window_.get(), moved);
  window_->update();
}

}  // namespace trellis
