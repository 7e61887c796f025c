#include "gesture_agent/overlay/canvas_window.h"

#include <QRegion>

#include "gesture_agent/overlay/canvas_view.h"
#include "platform/ui/screen_geometry.h"

namespace gesture {

CanvasWindow::CanvasWindow(const QRectF& frame)
    : QWidget(nullptr,
              Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                  Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                  Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_X11DoNotAcceptFocus);
  setFrame(frame);
  // One shape update and repaint per pass of the event loop, however many points arrived.
  shape_timer_.setSingleShot(true);
  shape_timer_.setInterval(0);
  connect(&shape_timer_, &QTimer::timeout, this, [this] { updateShape(); });
}

void CanvasWindow::setContentView(CanvasView* view) {
  view_ = view;
  view_->setParent(this);
  view_->setGeometry(rect());
  connect(view_, &CanvasView::contentChanged, this, [this] {
    if (!shape_timer_.isActive()) {
      shape_timer_.start();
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

void CanvasWindow::updateShape() {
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
