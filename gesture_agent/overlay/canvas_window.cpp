#include "gesture_agent/overlay/canvas_window.h"

#include <QRegion>

#include "gesture_agent/overlay/canvas_view.h"
#include "platform/ui/screen_geometry.h"

namespace gesture {

namespace {

// A pointer reports up to 1000 moves a second; shaping and painting a screen-sized window for
// each would cost far more than the screen can show. At most one frame per 60 Hz refresh.
constexpr double kFrameIntervalSeconds = 0.016;

}  // namespace

CanvasWindow::CanvasWindow(const QRectF& frame)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                  Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                  Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  setFrame(frame);
  frame_timer_ = ui::OneShotTimer::create();
}

void CanvasWindow::setContentView(CanvasView* view) {
  view_ = view;
  view_->setParent(this);
  view_->setGeometry(rect());
  view_->setContentObserver([this] { contentChanged(); });
}

void CanvasWindow::setFrame(const QRectF& frame) {
  setGeometry(ui::toQtGlobal(frame).toRect());
  // Set here rather than on the resize event, which a hidden window only gets when shown.
  if (view_) {
    view_->setGeometry(rect());
  }
}

QRectF CanvasWindow::frame() const {
  return ui::fromQtGlobal(QRectF(geometry()));
}

void CanvasWindow::orderFront() {
  if (isVisible()) {
    raise();
  }
}

void CanvasWindow::contentChanged() {
  // The path of every drag: nothing more than a flag once a frame is on its way.
  if (frame_pending_) {
    return;
  }
  frame_pending_ = true;
  if (!cooling_down_) {
    frame_timer_->start(0, [this] { drawFrame(); });
  }
}

void CanvasWindow::drawFrame() {
  frame_pending_ = false;
  updateShape();
  cooling_down_ = true;
  frame_timer_->start(kFrameIntervalSeconds, [this] {
    cooling_down_ = false;
    if (frame_pending_) {
      drawFrame();
    }
  });
}

void CanvasWindow::updateShape() {
  const QRegion drawn = view_ ? view_->drawnRegion() : QRegion();
  if (drawn.isEmpty()) {
    const bool held = isVisible() || testAttribute(Qt::WA_WState_Created);
    hide();
    // Between gestures the overlay holds no screen-sized buffers: neither the trail's image nor
    // the window's backing store, which goes with the native window. Both come back with the
    // next trail.
    if (view_) {
      view_->releaseDrawing();
    }
    if (testAttribute(Qt::WA_WState_Created)) {
      destroy();
    }
    if (held && release_observer_) {
      release_observer_();
    }
    return;
  }
  setMask(drawn);
  // Only now: painting is clipped to the shape, and a paint before the shape followed would leave
  // what the content newly covers unpainted, black on a desktop without a compositor.
  update();
  if (!isVisible()) {
    show();
    raise();
  }
}

}  // namespace gesture
