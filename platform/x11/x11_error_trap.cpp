#include "platform/x11/x11_error_trap.h"

#include <X11/Xlib.h>

#include <mutex>

#include "platform/base/log.h"

namespace platform {
namespace {

// Per thread: Xlib reports an error on the thread that reads the reply, which is the thread that
// owns the connection and its traps.
thread_local int trap_depth = 0;
thread_local int trapped_code = 0;

int onError(Display*, XErrorEvent* error) {
  if (trap_depth > 0) {
    if (trapped_code == 0) {
      trapped_code = error->error_code;
    }
    return 0;
  }
  logf("[x11] X error %d on request %d.%d", error->error_code, error->request_code,
       error->minor_code);
  return 0;
}

int onIoError(Display*) {
  logLine("[x11] connection to the X server lost");
  return 0;
}

}  // namespace

void installX11ErrorHandlers() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    XSetErrorHandler(&onError);
    XSetIOErrorHandler(&onIoError);
  });
}

X11ErrorTrap::X11ErrorTrap(Display* display, Requests requests)
    : display_(display), synchronised_(requests == Requests::kAnyRequests) {
  installX11ErrorHandlers();
  // Errors of earlier requests belong to whoever made them, not to this trap.
  if (synchronised_) {
    XSync(display_, False);
  }
  outer_code_ = trapped_code;
  trapped_code = 0;
  ++trap_depth;
}

X11ErrorTrap::~X11ErrorTrap() {
  if (synchronised_) {
    XSync(display_, False);
  }
  --trap_depth;
  // The errors caught here were this trap's; an enclosing trap keeps only its own.
  trapped_code = outer_code_;
}

int X11ErrorTrap::errorCode() {
  if (synchronised_) {
    XSync(display_, False);
  }
  return trapped_code;
}

}  // namespace platform
