#pragma once

#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/one_shot_timer.h"

namespace gesture {

class CanvasView;

// The overlay window: borderless, transparent, input-transparent (the pointer reaches the
// windows beneath), outside the window manager's stacking so that it lies above every other
// window, never focused. Its shape follows what the canvas draws, so that it also stays
// see-through on a desktop without a compositor; while there is nothing to draw it is unmapped
// and gives back its buffers.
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
  // Called each time the window, hidden, has given back its buffers: the moment for the process
  // to return freed memory to the system.
  void setReleaseObserver(std::function<void()> observer) {
    release_observer_ = std::move(observer);
  }

 private:
  // The content changed: a frame follows on the next pass of the event loop, or at the end of
  // the current frame interval when a frame was just drawn.
  void contentChanged();
  // Draws a frame, then holds the next one back for a frame interval.
  void drawFrame();
  // Fits the shape to what the canvas draws, then repaints.
  void updateShape();

  CanvasView* view_ = nullptr;
  std::unique_ptr<ui::OneShotTimer> frame_timer_;
  std::function<void()> release_observer_;
  bool frame_pending_ = false;  // the content changed since the last frame
  bool cooling_down_ = false;   // a frame was drawn less than a frame interval ago
};

}  // namespace gesture
