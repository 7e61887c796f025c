#pragma once

#include <functional>
#include <memory>

union _XEvent;

namespace platform {

class X11Connection;

// A passive grab of the right mouse button on the root window. While it is armed, every right
// press anywhere on the display comes to the handler before any window sees it, and so do the
// drags and the release that follow a press the handler keeps. Events the handler passes reach
// the windows beneath as the original events; replays posted through post() go past the grab.
class RightButtonGrab {
 public:
  enum class Phase { kPress, kDrag, kRelease };
  // Root-window coordinates: origin at the top left of the display, y down.
  struct Event {
    Phase phase;
    int x;
    int y;
  };
  enum class Verdict { kPass, kSwallow };
  using Handler = std::function<Verdict(const Event&)>;

  // No grab (and a log line) when the display has no XTest extension, which replays need.
  static std::unique_ptr<RightButtonGrab> create(X11Connection& connection, Handler handler);

  ~RightButtonGrab();
  RightButtonGrab(const RightButtonGrab&) = delete;
  RightButtonGrab& operator=(const RightButtonGrab&) = delete;

  // Takes or drops the passive grab. False when another client already holds it.
  bool setArmed(bool armed);
  bool armed() const { return armed_; }

  // Posts a press, a drag (a motion with the button held) or a release at (x, y) as if it came
  // from the pointer, without the grab catching it.
  void post(const Event& event);

 private:
  RightButtonGrab(X11Connection& connection, Handler handler);

  bool grab();
  void ungrab();
  // Polls the pointer until the server shows `event` as taken in; false after a bounded wait.
  bool waitUntilHandled(const Event& event);
  void onEvent(const _XEvent& event);

  X11Connection& connection_;
  Handler handler_;
  int handler_id_ = 0;
  bool armed_ = false;
  // True while a press the handler kept holds the pointer: drags and release come here.
  bool holding_pointer_ = false;
};

}  // namespace platform
