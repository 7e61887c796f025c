/*
 * Turns XInput2 raw events from a private X connection into InputEvents for the sink. create()
 * opens the connection and selects the events; a socket notifier then calls readEvents(), which
 * drains the queue into deliverRawEvent(). That method asks the server for the pointer and
 * modifier state, drops input meant for this application and passes on the rest with no window
 * set.
 */
#include "platform/ui/global_input_source_x11.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <QtMath>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

#include "platform/base/log.h"
#include "platform/ui/screen_geometry.h"

namespace ui {
namespace {

// Other state bits, such as LockMask, are dropped. Mod1 and Mod4 are taken as Alt and Meta, their
// usual places on X11.
Qt::KeyboardModifiers modifiersFrom(unsigned int state) {
  Qt::KeyboardModifiers modifiers;
  modifiers.setFlag(Qt::ShiftModifier, state & ShiftMask);
  modifiers.setFlag(Qt::ControlModifier, state & ControlMask);
  modifiers.setFlag(Qt::AltModifier, state & Mod1Mask);
  modifiers.setFlag(Qt::MetaModifier, state & Mod4Mask);
  return modifiers;
}

// None means nothing to report: a wheel step is a press and a release of button 4, say, and only
// the press becomes kScrollWheel. Button 2 and those from 8 up count as other buttons.
std::optional<InputEventType> buttonType(int button, bool down) {
  switch (button) {
    case Button1:
      return down ? InputEventType::kLeftMouseDown : InputEventType::kLeftMouseUp;
    case Button3:
      return down ? InputEventType::kRightMouseDown : InputEventType::kRightMouseUp;
    case Button4:
    case Button5:
    case 6:
    case 7:
      // Wheel steps arrive as button presses.
      return down ? std::optional(InputEventType::kScrollWheel) : std::nullopt;
    default:
      return down ? InputEventType::kOtherMouseDown : InputEventType::kOtherMouseUp;
  }
}

// Left wins over right, and right over the rest: with buttons 1 and 3 held, a move is
// kLeftMouseDragged.
InputEventType motionType(unsigned int state) {
  if (state & Button1Mask) {
    return InputEventType::kLeftMouseDragged;
  }
  if (state & Button3Mask) {
    return InputEventType::kRightMouseDragged;
  }
  return (state & (Button2Mask | Button4Mask | Button5Mask)) ? InputEventType::kOtherMouseDragged
                                                             : InputEventType::kMouseMoved;
}

bool applicationWindowAt(const QPoint& qt_global) {
  QWidget* window = QApplication::topLevelAt(qt_global);
  return window && window->isVisible();
}

}  // namespace

std::unique_ptr<XInputRawEventSource> XInputRawEventSource::create(Sink sink) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    platform::logf("[ui] global input monitor: cannot open the X display");
    return nullptr;
  }
  int opcode = 0, event = 0, error = 0;
  int major = 2, minor = 2;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    platform::logf("[ui] global input monitor: the X server has no XInput 2.2");
    XCloseDisplay(display);
    return nullptr;
  }
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XISetMask(bits, XI_RawMotion);
  XISetMask(bits, XI_RawKeyPress);
  XISetMask(bits, XI_RawKeyRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
  XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
  // The selection waits in Xlib's output buffer until flushed; without this, no events might come
  // to wake the notifier.
  XFlush(display);
  return std::unique_ptr<XInputRawEventSource>(
      new XInputRawEventSource(display, opcode, std::move(sink)));
}

XInputRawEventSource::XInputRawEventSource(Display* display, int xi_opcode, Sink sink)
    : display_(display),
      xi_opcode_(xi_opcode),
      sink_(std::move(sink)),
      notifier_(
          std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read)) {
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

XInputRawEventSource::~XInputRawEventSource() {
  // The notifier watches the connection's descriptor, so it must go before XCloseDisplay; left to
  // member destruction, it would go after.
  notifier_.reset();
  XCloseDisplay(display_);
}

void XInputRawEventSource::readEvents() {
  // Xlib may hold several events already, some read during the XQueryPointer round trip, and the
  // socket need not signal again for those, so the queue is emptied here.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    XGenericEventCookie* cookie = &event.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != xi_opcode_ ||
        !XGetEventData(display_, cookie)) {
      continue;
    }
    const int detail = static_cast<XIRawEvent*>(cookie->data)->detail;
    const int type = cookie->evtype;
    XFreeEventData(display_, cookie);
    // The loop uses display_ again after the sink has run, so a sink must not destroy this source
    // during delivery.
    deliverRawEvent(type, detail);
  }
}

void XInputRawEventSource::deliverRawEvent(int xi_type, int detail) {
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int state = 0;
  // Raw events carry no pointer position or modifier state, so both are asked for as each event is
  // handled.
  XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &x, &y,
                &state);
  InputEvent event;
  // At a scale of 2, native x 599 becomes 299.5. Its floor, 299, is the last column of a window
  // 200 wide at 100; rounding to 300 would miss it.
  const QPointF qt_global = fromNativePixels(QPointF(root_x, root_y));
  // The pixel that holds the point (rounding would put a window's last column outside it).
  const QPoint qt_pixel(qFloor(qt_global.x()), qFloor(qt_global.y()));
  event.screen_location = fromQtGlobal(qt_global);
  event.modifiers = modifiersFrom(state);
  switch (xi_type) {
    case XI_RawButtonPress:
    case XI_RawButtonRelease: {
      const auto type = buttonType(detail, xi_type == XI_RawButtonPress);
      if (!type || applicationWindowAt(qt_pixel)) {
        return;
      }
      event.type = *type;
      break;
    }
    case XI_RawMotion:
      if (applicationWindowAt(qt_pixel)) {
        return;
      }
      event.type = motionType(state);
      break;
    case XI_RawKeyPress:
    case XI_RawKeyRelease: {
      if (QGuiApplication::focusWindow()) {
        return;  // the key goes to this application
      }
      const KeySym sym = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(detail), 0, 0);
      if (IsModifierKey(sym)) {
        event.type = InputEventType::kFlagsChanged;
      } else {
        event.type = xi_type == XI_RawKeyPress ? InputEventType::kKeyDown : InputEventType::kKeyUp;
      }
      break;
    }
    default:
      return;
  }
  sink_(event);
}

}  // namespace ui
