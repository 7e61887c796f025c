#include "platform/x11/right_button_grab.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

#include "platform/base/log.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_error_trap.h"

namespace platform {
namespace {

constexpr unsigned int kEventMask = ButtonPressMask | ButtonReleaseMask | Button3MotionMask;
// How long a replay waits for the server to take in its input: 200 polls of 100 us.
constexpr int kHandledPolls = 200;
constexpr std::chrono::microseconds kHandledPollInterval(100);

}  // namespace

std::unique_ptr<RightButtonGrab> RightButtonGrab::create(X11Connection& connection,
                                                         Handler handler) {
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(connection.display(), &event_base, &error_base, &major, &minor)) {
    logLine("[x11] the X server has no XTest extension; right-button events cannot be replayed");
    return nullptr;
  }
  return std::unique_ptr<RightButtonGrab>(new RightButtonGrab(connection, std::move(handler)));
}

RightButtonGrab::RightButtonGrab(X11Connection& connection, Handler handler)
    : connection_(connection), handler_(std::move(handler)) {
  handler_id_ = connection_.addEventHandler([this](const XEvent& event) { onEvent(event); });
}

RightButtonGrab::~RightButtonGrab() {
  connection_.removeEventHandler(handler_id_);
  if (armed_) {
    ungrab();
    XFlush(connection_.display());
  }
}

bool RightButtonGrab::setArmed(bool armed) {
  if (armed == armed_) {
    return true;
  }
  if (armed) {
    if (!grab()) {
      logLine("[x11] another client holds the right button of the root window");
      return false;
    }
  } else {
    ungrab();
  }
  armed_ = armed;
  XFlush(connection_.display());
  return true;
}

bool RightButtonGrab::grab() {
  X11ErrorTrap trap(connection_.display());
  // Synchronous for the pointer: after a press the server waits for the verdict, so a passed
  // press can be replayed to the window beneath as the original event.
  XGrabButton(connection_.display(), Button3, AnyModifier, connection_.rootWindow(), False,
              kEventMask, GrabModeSync, GrabModeAsync, None, None);
  return trap.errorCode() == 0;
}

void RightButtonGrab::ungrab() {
  XUngrabButton(connection_.display(), Button3, AnyModifier, connection_.rootWindow());
}

void RightButtonGrab::post(const Event& event) {
  Display* display = connection_.display();
  // The grab is dropped around the fake input so that the server delivers it to the windows,
  // and comes back only once the server shows the input as handled: a round trip alone does not
  // wait for the input queue.
  if (armed_) {
    ungrab();
  }
  XTestFakeMotionEvent(display, -1, event.x, event.y, CurrentTime);
  if (event.phase != Phase::kDrag) {
    XTestFakeButtonEvent(display, Button3, event.phase == Phase::kPress, CurrentTime);
  }
  XFlush(display);
  if (!waitUntilHandled(event)) {
    logf("[x11] posted right-button event at %d,%d not seen handled", event.x, event.y);
  }
  if (armed_ && !grab()) {
    armed_ = false;
    logLine("[x11] the right-button grab was lost while replaying");
  }
  XFlush(display);
}

bool RightButtonGrab::waitUntilHandled(const Event& event) {
  Display* display = connection_.display();
  for (int attempt = 0; attempt < kHandledPolls; ++attempt) {
    Window root = None;
    Window child = None;
    int root_x = 0;
    int root_y = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, connection_.rootWindow(), &root, &child, &root_x, &root_y, &x, &y,
                  &mask);
    const bool button_down = (mask & Button3Mask) != 0;
    const bool done = event.phase == Phase::kDrag ? root_x == event.x && root_y == event.y
                                                  : button_down == (event.phase == Phase::kPress);
    if (done) {
      return true;
    }
    std::this_thread::sleep_for(kHandledPollInterval);
  }
  return false;
}

void RightButtonGrab::onEvent(const XEvent& event) {
  Display* display = connection_.display();
  switch (event.type) {
    case ButtonPress: {
      if (event.xbutton.button != Button3) {
        return;  // another button pressed during a gesture stays with the gesture
      }
      const Verdict verdict = handler_({Phase::kPress, event.xbutton.x_root, event.xbutton.y_root});
      holding_pointer_ = verdict == Verdict::kSwallow;
      // Replay hands the press to the window beneath as if no grab existed.
      XAllowEvents(display, holding_pointer_ ? AsyncPointer : ReplayPointer, event.xbutton.time);
      XFlush(display);
      return;
    }
    case MotionNotify: {
      if (!holding_pointer_) {
        return;
      }
      const Verdict verdict = handler_({Phase::kDrag, event.xmotion.x_root, event.xmotion.y_root});
      if (verdict == Verdict::kPass) {
        // The rest of the movement and the release go to the windows beneath.
        holding_pointer_ = false;
        XUngrabPointer(display, event.xmotion.time);
        XFlush(display);
      }
      return;
    }
    case ButtonRelease: {
      if (event.xbutton.button != Button3 || !holding_pointer_) {
        return;
      }
      // The server has already ended the grab with the release; a pass has nothing to undo.
      holding_pointer_ = false;
      handler_({Phase::kRelease, event.xbutton.x_root, event.xbutton.y_root});
      return;
    }
    default:
      return;
  }
}

}  // namespace platform
