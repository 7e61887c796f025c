/*
 * Passes host requests to the view's hooks and answers back to the host, turns presses and
 * releases into clicks and drags, and decides when a popup closes itself. Three flags steer the
 * closing: isDelayCloseInView_ enables the timer, autoClose_ arms it and isMouseInside_ holds it
 * off. Requests, monitored input and pointer reports change these flags and then call
 * updateCloseTimer, the one place that starts the countdown.
 */
#include "trellis/ui/base_view.h"

#include <QMouseEvent>

#include <cmath>

#include "platform/base/log.h"
#include "platform/ui/global_event_monitor.h"
#include "platform/ui/local_event_monitor.h"
#include "platform/ui/one_shot_timer.h"
#include "platform/ui/termination_notifier.h"
#include "platform/ui/window_geometry.h"

namespace trellis {

BaseView::BaseView(const QRectF& frame)
    : ui::View(frame), close_timer_(ui::OneShotTimer::create()) {
  autoClose_ = false;
  isHasMonitorEvent_ = false;
  isDelayCloseInView_ = false;
  delayTime_ = kDefaultDelayTime;
  createTrackingArea();
}

BaseView::~BaseView() {
  // The tracking area goes first, because a late exit report could start the close timer again.
  trackingArea_.reset();
  cancelEvent();
}

void BaseView::finishConstruction() {
  initView();
  initMonitorEvent();
  connect(&ui::TerminationNotifier::instance(), &ui::TerminationNotifier::applicationWillTerminate,
          this, &BaseView::appWillTerminate);
}

bool BaseView::keyDown(const QKeyEvent&) {
  return false;
}

bool BaseView::isCloseTimerPending() const {
  return close_timer_->isRunning();
}

void BaseView::setData(const std::string& extra_param, HostCallback callback, void* user_data) {
  callback_ = callback;
  userdata_ = user_data;
  // The old countdown must not run on into the new request; updateEvent starts a fresh one once
  // the hooks have set their options. The result of parseData is not used, so updateView runs even
  // when it returns false.
  cancelCloseTimer();
  parseData(extra_param);
  updateView();
  updateEvent();
}

void BaseView::DoCallBack(int32_t command, const std::string& data) {
  platform::logf("DoCallBack cmd=%d, data is %s", command, data.c_str());
  if (!callback_) {
    platform::logf("callback is nil.");
    return;
  }
  // The text pointer refers to data's own buffer, so it is valid only while that string lives
  // unchanged.
  callback_(command, data.c_str(), static_cast<int32_t>(data.size()), userdata_);
}

void BaseView::DoCallBack(int32_t command) {
  DoCallBack(command, std::string());
}

void BaseView::updateCloseTimer() {
  if (!isDelayCloseInView_) {
    return;
  }
  // Stopping first makes every start a full one. With a delay of 6 seconds, a pointer that enters
  // after 4 stops the countdown, and when it leaves, all 6 run again.
  close_timer_->stop();
  if (autoClose_ && !isMouseInside_) {
    close_timer_->start(delayTime_, [this] { runAutoCloseEvent(); });
  }
}

void BaseView::cancelCloseTimer() {
  if (isDelayCloseInView_) {
    close_timer_->stop();
  }
}

void BaseView::runAutoCloseEvent() {
  platform::logf("[BaseView]runAutoCloseEvent,autoClose_ = %s", autoClose_ ? "y" : "n");
  // Checked again because setAutoClose(false) does not stop a running timer.
  if (autoClose_) {
    platform::logf("[BaseView]runAutoCloseEvent");
    runCloseEvent();
  }
}

void BaseView::initMonitorEvent() {
  if (!isHasMonitorEvent_) {
    return;
  }
  // This overrides a true set by initView, so a view with monitors waits for input after each
  // request.
  autoClose_ = false;
  removeMonitors();
  const ui::EventMask mask = GetMonitorEventMask();
  eventMonitor_ = std::make_unique<ui::GlobalEventMonitor>(
      mask, [this](const ui::InputEvent&) { handleMonitorEvent(); });
  eventLocalMonitor_ = std::make_unique<ui::LocalEventMonitor>(
      mask, [this](const ui::InputEvent&) { handleMonitorEvent(); });
}

void BaseView::handleMonitorEvent() {
  autoClose_ = true;
  // With the pointer inside, the view is armed but the countdown waits for mouseExited. The
  // removal comes last, as it destroys the monitor whose callback is running.
  if (!isMouseInside_) {
    updateCloseTimer();
    // Only the first input outside the view counts.
    removeMonitors();
  }
}

void BaseView::updateEvent() {
  // This goes before the timer update because it may clear autoClose_. Without monitors the flag
  // keeps its value, so a view that is already armed counts down at once.
  initMonitorEvent();
  updateCloseTimer();
}

void BaseView::cancelEvent() {
  removeMonitors();
  cancelCloseTimer();
}

void BaseView::removeMonitors() {
  eventMonitor_.reset();
  eventLocalMonitor_.reset();
}

void BaseView::createTrackingArea() {
  trackingArea_.reset();
  trackingArea_ = std::make_unique<ui::TrackingArea>(
      this,
      ui::TrackingArea::kMouseEnteredAndExited | ui::TrackingArea::kMouseMoved |
          ui::TrackingArea::kActiveAlways | ui::TrackingArea::kInVisibleRect |
          ui::TrackingArea::kAssumeInside,
      this);
}

void BaseView::appWillTerminate() {
  platform::logf("msg_base_panel:  appWillTerminate");
  if (QWidget* top = window()) {
    top->close();
  }
}

bool BaseView::parseData(const std::string&) {
  return false;
}

void BaseView::doClickAction(const QPointF&) {}
void BaseView::doMouseEntered(const QPointF&) {}
void BaseView::doMouseExited(const QPointF&) {}
void BaseView::doMouseDragged(const QPointF&) {}

void BaseView::mousePressEvent(QMouseEvent* event) {
  // Qt passes a disabled widget's press on to its parent. The kit's controls swallow it
  // themselves (ui::View); a disabled Qt control (a field) must not make it a click either.
  if (const QWidget* under = childAt(event->position().toPoint()); under && !under->isEnabled()) {
    event->accept();
    return;
  }
  // The press passes on, so a window movable by its background follows the drag.
  ui::View::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) {
    return;
  }
  oldAnchorPoint_ = pointerInWindow(*event);
  oldWndOrigin_ = windowOrigin();
  isMouseDown_ = true;
}

void BaseView::mouseMoveEvent(QMouseEvent* event) {
  ui::View::mouseMoveEvent(event);
  if (isMouseDown_ && (event->buttons() & Qt::LeftButton)) {
    // The offset is the total since the press, not the last step: moves of 10 and then 5 give 10
    // and 15.
    doMouseDragged(pointerInWindow(*event) - oldAnchorPoint_);
  }
}

void BaseView::mouseReleaseEvent(QMouseEvent* event) {
  ui::View::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) {
    return;
  }
  if (isMouseDown_) {
    const QPointF point = pointerInWindow(*event);
    // Compared on the screen, because a window that follows the drag keeps the pointer at the same
    // place inside it. A press at (50, 50) in a window at (100, 100) is (150, 150); after a drag
    // by (40, -30) it is (190, 120), so this is no click although the place in the window is
    // unchanged.
    const QPointF screen = windowOrigin() + point;
    const QPointF pressed = oldWndOrigin_ + oldAnchorPoint_;
    if (std::fabs(screen.x() - pressed.x()) < kClickDistance &&
        std::fabs(screen.y() - pressed.y()) < kClickDistance) {
      doClickAction(point);
    }
  }
  isMouseDown_ = false;
}

void BaseView::mouseEntered(const ui::PointerEvent& event) {
  isMouseInside_ = true;
  autoClose_ = true;
  doMouseEntered(event.location_in_window);
  updateCloseTimer();
}

void BaseView::mouseExited(const ui::PointerEvent& event) {
  // The hook runs while isMouseInside_ is still true. Unlike an entry, an exit does not set
  // autoClose_, so it starts a countdown only in a view that is already armed.
  doMouseExited(event.location_in_window);
  isMouseInside_ = false;
  updateCloseTimer();
}

QPointF BaseView::pointerInWindow(const QMouseEvent& event) const {
  return ui::locationInWindow(window(), event.globalPosition());
}

QPointF BaseView::windowOrigin() const {
  const QRectF frame = ui::windowFrame(window());
  return {frame.x(), frame.y()};
}

}  // namespace trellis
