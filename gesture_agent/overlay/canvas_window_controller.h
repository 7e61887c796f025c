#pragma once

#include <QRectF>

#include <memory>
#include <string>

#include "gesture_agent/overlay/canvas_view.h"
#include "gesture_agent/recognizer/gesture_event.h"

namespace gesture {

class CanvasSettings;
class CanvasWindow;

// Owns the overlay window for the agent's whole life: created over the main screen, moved to the
// screen under the pointer when a gesture starts, back to the main screen when the screen
// configuration changes; forwards the gesture's events and string to the canvas. Main thread.
class CanvasWindowController {
 public:
  // `rules` names the notes (the agent's shared rule list by default).
  explicit CanvasWindowController(const CanvasSettings& settings,
                                  CanvasView::RulesSource rules = defaultRules());
  ~CanvasWindowController();
  CanvasWindowController(const CanvasWindowController&) = delete;
  CanvasWindowController& operator=(const CanvasWindowController&) = delete;

  // Moves the overlay to the screen under the pointer.
  void reinitWindow();
  // Frame of the first screen (in the system's order) holding the pointer, else the main
  // screen's.
  QRectF getCurrentScreen() const;
  // Press, drag and release of the gesture go to the canvas. Inline: it runs for every drag.
  void handleMouseEvent(const GestureEvent& event) {
    switch (event.type) {
      case GestureEvent::Type::kRightMouseDown:
        canvas_->mouseDown(event);
        break;
      case GestureEvent::Type::kRightMouseUp:
        canvas_->mouseUp(event);
        break;
      case GestureEvent::Type::kRightMouseDragged:
        canvas_->mouseDragged(event);
        break;
    }
  }
  // The screens changed: the overlay covers the main screen again.
  void handleScreenParametersChange();
  void writeDirection(const std::string& direction);
  void resetDirection();

  CanvasWindow& window() const { return *window_; }
  CanvasView& canvas() const { return *canvas_; }

 private:
  static CanvasView::RulesSource defaultRules();
  void observeScreens();

  std::unique_ptr<CanvasWindow> window_;
  CanvasView* canvas_ = nullptr;  // owned by window_
};

}  // namespace gesture
