#pragma once

#include <QEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <Qt>

#include "platform/ui/input_event.h"

class QWindow;

namespace ui::test {

// Feeds synthetic input to the application the way the window system would, on the offscreen
// platform, and returns once it has been delivered. Window points are bottom-left coordinates of
// the generator's window; screen points are bottom-left global coordinates.
//
// Pointer moves go through the platform's own pointer (so enter and exit reports, the pointer
// location and the application's monitors all see them); a press goes to the topmost window
// under the pointer, and the moves and the release that follow it go to that same window, as
// with the window system's implicit grab. Pointer input over no window of the application is
// input to another application: it goes to the monitors of other applications' input only.
class EventGenerator {
 public:
  explicit EventGenerator(QWidget* window = nullptr);
  EventGenerator(const EventGenerator&) = delete;
  EventGenerator& operator=(const EventGenerator&) = delete;

  void setWindow(QWidget* window) { window_ = window; }
  QWidget* window() const { return window_; }

  // Pointer position, bottom-left.
  QPointF screenLocation() const;
  QPointF locationInWindow() const;

  void moveMouseTo(const QPointF& window_point);
  void moveMouseToScreen(const QPointF& screen_point);
  void moveMouseBy(double dx, double dy);
  // Pointer onto the middle of the window, and onto a screen point outside every window of the
  // application (the pointer leaves the application).
  void enterWindow();
  void exitWindow();

  void pressButton(Qt::MouseButton button);
  void releaseButton(Qt::MouseButton button);
  void pressLeftButton() { pressButton(Qt::LeftButton); }
  void releaseLeftButton() { releaseButton(Qt::LeftButton); }
  void pressRightButton() { pressButton(Qt::RightButton); }
  void releaseRightButton() { releaseButton(Qt::RightButton); }
  void clickLeftButton();
  void clickRightButton();
  // Two left clicks at the current position, close enough in time to make a double click.
  void doubleClickLeftButton();
  // Left press at the current position, moves in `steps` equal steps to the window point, release.
  void dragMouseTo(const QPointF& window_point, int steps = 1);
  void dragMouseBy(double dx, double dy, int steps = 1);

  // Keys go to the focus window, or to the generator's window when none has the focus.
  void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void releaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void pressAndReleaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  void setModifiers(Qt::KeyboardModifiers modifiers) { modifiers_ = modifiers; }

  // Input of `type` that another application receives at the current pointer position, as the
  // window system reports it to the monitors of other applications' input.
  void sendToOtherApplication(InputEventType type);

 private:
  void moveTo(const QPointF& qt_global);
  // The topmost visible window of the application at a Qt global point, or none.
  static QWidget* topWindowAt(const QPointF& qt_global);
  void sendMouse(QWindow* target,
                 const QPointF& qt_global,
                 QEvent::Type type,
                 Qt::MouseButton button);
  void sendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers);
  QPointF qtGlobal() const;

  QPointer<QWidget> window_;
  QPointer<QWindow> grab_;
  Qt::MouseButtons buttons_ = Qt::NoButton;
  Qt::KeyboardModifiers modifiers_ = Qt::NoModifier;
  int spacing_ms_;  // of the event timestamps
};

}  // namespace ui::test
