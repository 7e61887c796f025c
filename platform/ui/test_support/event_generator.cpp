/*
 * Turns test calls into input that Qt delivers as if it came from the window system. Pointer moves
 * set the QCursor position, buttons and keys are posted through QtGui's entry points, and pointer
 * input over none of the application's windows goes to GlobalEventMonitor. A press stores the
 * window it hit in grab_, which then receives moves and releases until buttons_ is empty.
 * Positions are handled internally in Qt's global coordinates and converted in the public methods.
 * Posted events are followed by processEvents, so their handlers have run when the call returns.
 */
#include "platform/ui/test_support/event_generator.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWindow>

#include <cmath>

#include "platform/ui/global_event_monitor.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/window_level.h"

// Entry points of the GUI module through which Qt's own test library posts input.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window,
                                      const QPointF& local,
                                      const QPointF& global,
                                      Qt::MouseButtons state,
                                      Qt::MouseButton button,
                                      QEvent::Type type,
                                      Qt::KeyboardModifiers mods,
                                      int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w,
                                    QEvent::Type t,
                                    int k,
                                    Qt::KeyboardModifiers mods,
                                    const QString& text,
                                    bool autorep,
                                    ushort count);
QT_END_NAMESPACE

namespace ui::test {
namespace {

// Far enough apart that no two presses make a double click; shared by every generator so that
// time never runs backwards.
constexpr int kEventSpacingMs = 1000;
// Well inside any double-click interval.
constexpr int kDoubleClickSpacingMs = 20;
int event_timestamp = 0;

// Gives the text carried by a key event. Key_A is 0x41 and yields "a", or "A" with Shift. Shift
// does not remap other characters: Key_1 with Shift still yields "1", so a test that wants "!"
// passes Key_Exclam. Keys outside printable ASCII, apart from Escape, carry no text.
QString keyText(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Escape) {
    return QString(QChar(0x1b));
  }
  if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
    const QChar c(static_cast<char16_t>(key));
    return (modifiers & Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
  }
  return {};
}

}  // namespace

EventGenerator::EventGenerator(QWidget* window) : window_(window), spacing_ms_(kEventSpacingMs) {}

QPointF EventGenerator::screenLocation() const {
  return fromQtGlobal(qtGlobal());
}

// Without a window this is (0, 0), so dragMouseTo then treats its target as an offset from the
// pointer.
QPointF EventGenerator::locationInWindow() const {
  return window_ ? ui::locationInWindow(window_, qtGlobal()) : QPointF();
}

void EventGenerator::moveMouseTo(const QPointF& window_point) {
  moveTo(toQtGlobal(windowToScreen(window_, window_point)));
}

void EventGenerator::moveMouseToScreen(const QPointF& screen_point) {
  moveTo(toQtGlobal(screen_point));
}

// Screen points are bottom-left, so a positive dy moves the pointer up.
void EventGenerator::moveMouseBy(double dx, double dy) {
  moveMouseToScreen(screenLocation() + QPointF(dx, dy));
}

// Needs a window: its size gives the middle point.
void EventGenerator::enterWindow() {
  moveMouseTo(QPointF(window_->width() / 2.0, window_->height() / 2.0));
}

void EventGenerator::exitWindow() {
  // Walk down the left edge of the desktop, then beyond it, until no window is under the point.
  QRectF desktop;
  for (QScreen* screen : QGuiApplication::screens()) {
    desktop |= QRectF(screen->geometry());
  }
  for (double y = desktop.top(); y < desktop.bottom(); y += 10) {
    if (!topWindowAt(QPointF(desktop.left(), y))) {
      moveTo(QPointF(desktop.left(), y));
      return;
    }
  }
  // Reached when windows cover the left edge at each sampled height; the point lies far above and
  // to the left of all screens.
  moveTo(desktop.topLeft() - QPointF(100000, 100000));
}

// With a button already held over a window, a further press goes to that window, wherever the
// pointer is now. buttons_ is updated before sending because the state posted with a press
// includes the button just pressed.
void EventGenerator::pressButton(Qt::MouseButton button) {
  QWindow* target = grab_;
  if (!target) {
    QWidget* under = topWindowAt(qtGlobal());
    target = under ? under->windowHandle() : nullptr;
  }
  buttons_ |= button;
  grab_ = target;
  if (target) {
    sendMouse(target, qtGlobal(), QEvent::MouseButtonPress, button);
  } else {
    sendToOtherApplication(buttonEventType(button, true));
  }
}

void EventGenerator::releaseButton(Qt::MouseButton button) {
  buttons_ &= ~Qt::MouseButtons(button);
  // Copied before the grab is cleared, since the last release still belongs to the pressed window.
  // If that window has been destroyed, the QPointer is null and the release is reported as another
  // application's input.
  QWindow* target = grab_;
  if (!buttons_) {
    grab_ = nullptr;
  }
  if (target) {
    sendMouse(target, qtGlobal(), QEvent::MouseButtonRelease, button);
  } else {
    sendToOtherApplication(buttonEventType(button, false));
  }
}

void EventGenerator::doubleClickLeftButton() {
  pressLeftButton();
  // The first press keeps the long spacing, which separates it from earlier clicks. The release,
  // second press and second release then follow 20 ms apart, so the two presses are 40 ms apart.
  // Restoring the spacing keeps the next click from joining this pair.
  spacing_ms_ = kDoubleClickSpacingMs;
  releaseLeftButton();
  pressLeftButton();
  releaseLeftButton();
  spacing_ms_ = kEventSpacingMs;
}

void EventGenerator::clickLeftButton() {
  pressLeftButton();
  releaseLeftButton();
}

void EventGenerator::clickRightButton() {
  pressRightButton();
  releaseRightButton();
}

void EventGenerator::dragMouseTo(const QPointF& window_point, int steps) {
  const QPointF start = locationInWindow();
  dragMouseBy(window_point.x() - start.x(), window_point.y() - start.y(), steps);
}

void EventGenerator::dragMouseBy(double dx, double dy, int steps) {
  const QPointF start = screenLocation();
  pressLeftButton();
  // A count below one becomes one, which avoids a division by zero and still makes the move.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    // Each point is computed from the start, so the rounding in moveTo does not add up: a dx of 10
    // in 4 steps gives offsets 2.5, 5, 7.5 and 10.
    moveMouseToScreen(start + QPointF(dx * i / steps, dy * i / steps));
  }
  releaseLeftButton();
}

void EventGenerator::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  sendKey(QEvent::KeyPress, key, modifiers);
}

void EventGenerator::releaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  sendKey(QEvent::KeyRelease, key, modifiers);
}

void EventGenerator::pressAndReleaseKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  pressKey(key, modifiers);
  releaseKey(key, modifiers);
}

// Rounds to whole pixels first, because QCursor holds integers and the comparison with its
// position must be exact.
void EventGenerator::moveTo(const QPointF& qt_global) {
  const QPoint point(static_cast<int>(std::lround(qt_global.x())),
                     static_cast<int>(std::lround(qt_global.y())));
  if (grab_) {
    // A move with a button held goes to the pressed window even off its edges; the platform's
    // own report of the same position that follows is then no change and is dropped.
    sendMouse(grab_, QPointF(point), QEvent::MouseMove, Qt::NoButton);
  }
  if (QCursor::pos() != point) {
    // The platform's pointer reports enter, exit and the move to the window under it.
    QCursor::setPos(point);
    QCoreApplication::processEvents();
  }
  // Comes after the pointer has moved, because sendToOtherApplication reads the location from
  // QCursor. A held grab suppresses it: that move already went to the pressed window.
  if (!grab_ && !topWindowAt(QPointF(point))) {
    sendToOtherApplication(moveEventType(buttons_));
  }
}

QWidget* EventGenerator::topWindowAt(const QPointF& qt_global) {
  QWidget* best = nullptr;
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget* window : windows) {
    // Windows that are hidden, lack a native window or let input through are passed over, so a
    // press can reach a window beneath them.
    if (!window->isVisible() || !window->windowHandle() ||
        !QRectF(window->geometry()).contains(qt_global) ||
        window->testAttribute(Qt::WA_TransparentForMouseEvents) ||
        window->windowFlags().testFlag(Qt::WindowTransparentForInput)) {
      continue;
    }
    // Higher levels are on top; within a level the later window of the application's list.
    if (!best || windowLevel(window) >= windowLevel(best)) {
      best = window;
    }
  }
  return best;
}

void EventGenerator::sendMouse(QWindow* target,
                               const QPointF& global,
                               QEvent::Type type,
                               Qt::MouseButton button) {
  const QPointF local = global - QPointF(target->geometry().topLeft());
  // Advances before each mouse event, so from 0 with the normal spacing the stamps run 1000, 2000,
  // 3000.
  event_timestamp += spacing_ms_;
  qt_handleMouseEvent(target, local, global, buttons_, button, type, modifiers_, event_timestamp);
  QCoreApplication::processEvents();
}

// Uses the modifiers passed in; those from setModifiers apply to pointer input. With no focus
// window and no native window behind window_, the key is dropped silently.
void EventGenerator::sendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWindow* target = QGuiApplication::focusWindow();
  if (!target && window_) {
    target = window_->windowHandle();
  }
  if (!target) {
    return;
  }
  qt_handleKeyEvent(target, type, key, modifiers, keyText(key, modifiers), false, 1);
  QCoreApplication::processEvents();
}

void EventGenerator::sendToOtherApplication(InputEventType type) {
  InputEvent event;
  event.type = type;
  event.screen_location = screenLocation();
  event.modifiers = modifiers_;
  GlobalEventMonitor::dispatchForTesting(event);
}

QPointF EventGenerator::qtGlobal() const {
  return QPointF(QCursor::pos());
}

}  // namespace ui::test
