#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// A passive grab of the plain right mouse button on the root window (with Caps Lock or Num Lock
// on, too; presses with other modifiers stay with the window manager and the applications).
// While it is armed, every such press comes to the handler before any window sees it, and so do
// the drags and the release that follow a press the handler keeps. Presses the handler passes
// reach the windows beneath as the original events; replays posted through post() go past the
// grab.
//
// The grab has a thread and an X connection of its own: the server holds the pointer still from
// a grabbed press until it hears what becomes of the press, so that wait must not depend on the
// main thread. The handler runs on the main thread; when it has not begun to answer within the
// press limit, the press is passed untouched and the handler never sees it.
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

  static constexpr std::chrono::milliseconds kDefaultPressLimit{100};

  // Connects to the display of $DISPLAY. No grab (and a log line) without a display, or when it
  // has no XTest extension, which replays need.
  static std::unique_ptr<RightButtonGrab> create(
      Handler handler,
      std::chrono::milliseconds press_limit = kDefaultPressLimit);

  ~RightButtonGrab();
  RightButtonGrab(const RightButtonGrab&) = delete;
  RightButtonGrab& operator=(const RightButtonGrab&) = delete;

  // Takes or drops the passive grab; waits for the server's answer. False when another client
  // already holds it.
  bool setArmed(bool armed);
  bool armed() const;

  // Posts a press, a drag (a motion with the button held) or a release at (x, y) as if it came
  // from the pointer, without the grab catching it. Posted events reach the server in order.
  void post(const Event& event);

  // A resource of the grab's own X connection (an unmapped input-only window), by which another
  // client can ask the server to end that connection (XKillClient).
  unsigned long connectionResource() const;

 private:
  class Worker;
  explicit RightButtonGrab(std::shared_ptr<Worker> worker);

  std::shared_ptr<Worker> worker_;
};

}  // namespace platform
