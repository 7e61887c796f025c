#include "gesture_agent/overlay/canvas_window.h"

#include <QRegion>

#include <algorithm>

#include "gesture_agent/overlay/canvas_view.h"
#include "platform/ui/screen_geometry.h"

namespace gesture {

namespace {

// A pointer reports up to 1000 moves a second; shaping and painting a screen-sized window for
// each would cost far more than the screen can show. At most one frame per 60 Hz refresh.
constexpr qint64 kFrameIntervalMs = 16;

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
  frame_timer_.setSingleShot(true);
  frame_timer_.setTimerType(Qt::PreciseTimer);
  connect(&frame_timer_, &QTimer::timeout, this, [this] { updateShape(); });
}

void CanvasWindow::setContentView(CanvasView* view) {
  view_ = view;
  view_->setParent(this);
  view_->setGeometry(rect());
  view_->setContentObserver([this] {
    if (!frame_timer_.isActive()) {
      scheduleFrame();
    }
  });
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

void CanvasWindow::scheduleFrame() {
  const qint64 since = since_last_frame_.isValid() ? since_last_frame_.elapsed() : kFrameIntervalMs;
  frame_timer_.start(static_cast<int>(std::max<qint64>(0, kFrameIntervalMs - since)));
}

void CanvasWindow::updateShape() {
  since_last_frame_.start();
  const QRegion drawn = view_ ? view_->drawnRegion() : QRegion();
  if (drawn.isEmpty()) {
    hide();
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
