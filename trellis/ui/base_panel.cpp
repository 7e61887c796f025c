/*
 * Hosts one content view in a frameless floating window that is placed by an anchor point. A
 * request goes to the content view first and only then to placement, because the window takes its
 * size from that view. Outside clicks and loss of the focus, where they are watched, both end in
 * windowDidResignKey, and closeEvent then drops the transient parent and the click monitor.
 */
#include "trellis/ui/base_panel.h"

#include <QCloseEvent>
#include <QWindow>

#include "platform/base/log.h"
#include "platform/ui/local_event_monitor.h"
#include "platform/ui/window_level.h"
#include "platform/ui/window_outline.h"
#include "platform/ui/window_role.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/deactivation_watch.h"
#include "trellis/ui/window_placement.h"

namespace trellis {

// The hooks wait for finishConstruction, since a virtual call from here would not reach the
// subclass.
BasePanel::BasePanel(const QRectF& content_rect)
    : ui::View(content_rect), content_rect_(content_rect), size_change_(frame().size().toSize()) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  ui::setWindowRole(this, ui::WindowRole::kNotification);
  setAttribute(Qt::WA_QuitOnClose, false);
}

BasePanel::~BasePanel() {
  close();
}

// The order matters: setupView takes the radius left by initParam and rounds only a content view
// that initView has already made, and the last step reads isRegisterKeyState_, which a hook may
// set.
void BasePanel::finishConstruction() {
  initParam();
  initView(content_rect_);
  setupView();
  registerKeyStateEventTap();
}

void BasePanel::initParam() {
  radius_ = kDefaultRadius;
  location_ = kDefaultLocation;
}

void BasePanel::initView(const QRectF&) {}

void BasePanel::setContentView(std::unique_ptr<BaseView> view) {
  delete contentView_;
  contentView_ = view.release();
  if (contentView_) {
    // setParent hides a widget, so show has to follow it. The panel now owns the view as its
    // child.
    contentView_->setParent(this);
    contentView_->setFrame(bounds());
    contentView_->show();
  }
}

void BasePanel::setupView() {
  if (contentView_) {
    contentView_->setCornerRadius(radius_);
    contentView_->setClipsToBounds(true);
  }
  // Clear and not opaque, rounded, with the shadow; stays shown when the application
  // is not active.
  setAttribute(Qt::WA_TranslucentBackground);
  ui::setWindowOutline(this, radius_, true);
  ui::setWindowLevel(this, ui::kFloatingWindowLevel);
}

void BasePanel::show(const WndParam* param,
                     const std::string& extra_param,
                     HostCallback callback,
                     void* user_data) {
  if (!contentView_) {
    platform::logf("!!!BasePanel contentView is nil!");
    return;
  }
  setData(extra_param, callback, user_data);
  if (param) {
    point_ = QPointF(static_cast<double>(param->x), static_cast<double>(param->y));
    ui::setTransientFor(this, static_cast<uint64_t>(param->parent));
  }
  setWndFrameOrigin();
  ui::orderFront(this, true);
}

void BasePanel::setData(const std::string& extra_param, HostCallback callback, void* user_data) {
  if (contentView_) {
    contentView_->setData(extra_param, callback, user_data);
  }
}

void BasePanel::setWndFrameOrigin() {
  if (!contentView_) {
    return;
  }
  // Read on each call, as the view may have changed its size for the new data. With location 4, a
  // 300 x 100 view at point (1000, 800) gets the origin (700, 700).
  const QSizeF size = contentView_->frame().size();
  setFrame(QRectF(anchoredWindowOrigin(point_, location_, size), size));
  update();
}

void BasePanel::windowDidResize() {
  if (contentView_) {
    contentView_->windowDidResize();
  }
}

void BasePanel::registerKeyStateEventTap() {
  if (!isRegisterKeyState_) {
    return;
  }
  eventTap_ = monitorOutsideClicks(this, [this] { windowDidResignKey(this); });
  resignationObserver_ = observeKeyResignation(this, [this] { windowDidResignKey(this); });
}

void BasePanel::cancelRegisterKeyEvent() {
  // This can run inside the monitor's own callback, when an outside click closes the panel.
  // resignationObserver_ stays connected for the next time the panel is shown.
  eventTap_.reset();
}

void BasePanel::windowDidResignKey(QWidget*) {
  // One click can set off both watches; the second then finds the panel hidden and does nothing.
  if (isVisible()) {
    close();
  }
}

void BasePanel::closeEvent(QCloseEvent* event) {
  if (QWindow* handle = windowHandle(); handle && handle->transientParent()) {
    handle->setTransientParent(nullptr);
  }
  cancelRegisterKeyEvent();
  event->accept();
}

void BasePanel::resizeEvent(QResizeEvent* event) {
  ui::View::resizeEvent(event);
  // The content view always fills the panel.
  if (contentView_) {
    contentView_->setFrame(bounds());
  }
  if (size_change_.update(frame().size().toSize())) {
    windowDidResize();
  }
}

}  // namespace trellis
