/*
 * Builds the overlay window with its canvas, keeps both on the right screen and passes the gesture
 * string on to the canvas. reinitWindow picks the screen under the pointer, while Qt's screen
 * signals lead to handleScreenParametersChange, which goes back to the main screen. Frames here
 * are in bottom-left screen coordinates.
 */
#include "gesture_agent/overlay/canvas_window_controller.h"

#include <QGuiApplication>
#include <QScreen>

#include "gesture_agent/overlay/canvas_window.h"
#include "gesture_agent/rules/rule_list.h"
#include "platform/ui/screen_geometry.h"

namespace gesture {

CanvasView::RulesSource CanvasWindowController::defaultRules() {
  return []() -> const RuleList& { return RuleList::sharedRulesList(); };
}

CanvasWindowController::CanvasWindowController(const CanvasSettings& settings,
                                               CanvasView::RulesSource rules) {
  const QRectF main_frame = ui::mainScreenFrame();
  window_ = std::make_unique<CanvasWindow>(main_frame);
  // Created without an owner: setContentView makes the window its QWidget parent, which deletes
  // it, so canvas_ must not be deleted here.
  canvas_ = new CanvasView(settings, std::move(rules));
  window_->setContentView(canvas_);
  observeScreens();
}

// Defined here, where CanvasWindow is a complete type, as unique_ptr needs to delete it.
CanvasWindowController::~CanvasWindowController() = default;

void CanvasWindowController::observeScreens() {
  const auto changed = [this] { handleScreenParametersChange(); };
  const auto watch = [this, changed](QScreen* screen) {
    // The window as context object ends the connection with it, so the captured this is not used
    // once the window is gone.
    QObject::connect(screen, &QScreen::geometryChanged, window_.get(), changed);
  };
  for (QScreen* screen : QGuiApplication::screens()) {
    watch(screen);
  }
  auto* app = qGuiApp;
  QObject::connect(app, &QGuiApplication::screenAdded, window_.get(), [watch, changed](QScreen* s) {
    watch(s);
    changed();
  });
  QObject::connect(app, &QGuiApplication::screenRemoved, window_.get(), changed);
  QObject::connect(app, &QGuiApplication::primaryScreenChanged, window_.get(), changed);
}

void CanvasWindowController::reinitWindow() {
  window_->setFrame(getCurrentScreen());
  window_->orderFront();
}

QRectF CanvasWindowController::getCurrentScreen() const {
  const QPointF pointer = ui::pointerLocation();
  for (const QRectF& frame : ui::screenFrames()) {
    if (ui::frameContains(frame, pointer)) {
      return frame;
    }
  }
  return ui::mainScreenFrame();
}

void CanvasWindowController::handleScreenParametersChange() {
  const QRectF main_frame = ui::mainScreenFrame();
  window_->setFrame(main_frame);
  canvas_->resizeTo(QRectF(0, 0, main_frame.width(), main_frame.height()));
}

void CanvasWindowController::writeDirection(const std::string& direction) {
  canvas_->writeDirection(direction);
}

void CanvasWindowController::resetDirection() {
  canvas_->clear();
}

}  // namespace gesture
