#pragma once

#include <QElapsedTimer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

namespace gesture {

class CanvasView;

// The overlay window: borderless, transparent, input-transparent (the pointer reaches the
// windows beneath), outside the window manager's stacking so that it lies above every other
// window, never focused. Its shape follows what the canvas draws, so that it also stays
// see-through on a desktop without a compositor; it is unmapped while there is nothing to draw.
class CanvasWindow : public QWidget {
 public:
  // A window with `frame` (bottom-left screen coordinates) as its content rectangle.
  explicit CanvasWindow(const QRectF& frame);
  CanvasWindow(const CanvasWindow&) = delete;
  CanvasWindow& operator=(const CanvasWindow&) = delete;

  // Makes `view` the content view; it always fills the window.
  void setContentView(CanvasView* view);
  CanvasView* contentView() const { return view_; }

  void setFrame(const QRectF& frame);
  QRectF frame() const;
  // Puts the window above the others when it is shown.
  void orderFront();

 private:
  // Schedules the next frame: at once after a pause, else one frame after the last.
  void scheduleFrame();
  // Fits the shape to what the canvas draws, then repaints.
  void updateShape();

  CanvasView* view_ = nullptr;
  QTimer frame_timer_;
  QElapsedTimer since_last_frame_;
};

}  // namespace gesture
