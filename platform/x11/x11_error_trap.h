#pragma once

struct _XDisplay;

namespace platform {

// Collects the X errors of the requests made during its life instead of letting them reach the
// log; windows can vanish between two requests at any time. A trap belongs to the thread that made
// it, and to the connection that thread uses.
class X11ErrorTrap {
 public:
  // kRepliesOnly: every request made under the trap waits for its reply (property and attribute
  // reads), so its error has come back when the call returns and no round trip is needed to
  // collect it; the trap then costs nothing. kAnyRequests synchronises with the server when it
  // is set, when asked for the error and when it ends.
  enum class Requests { kAnyRequests, kRepliesOnly };

  explicit X11ErrorTrap(_XDisplay* display, Requests requests = Requests::kAnyRequests);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // Waits until the server has handled every request made so far; the first error code it
  // reported since the trap was set, 0 when none.
  int errorCode();

 private:
  _XDisplay* display_;
  bool synchronised_;
  int outer_code_;
};

// Installs the process-wide Xlib handlers once: an error outside a trap is logged instead of
// ending the process; a lost connection is logged before Xlib ends the process.
void installX11ErrorHandlers();

}  // namespace platform
