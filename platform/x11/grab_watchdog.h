#pragma once

namespace platform {

// A process of its own that watches the agent while the agent holds its pointer grab. The X
// server holds the pointer still from a grabbed press until the grabbing client answers, and a
// stopped process (SIGSTOP, a debugger) answers nothing, whatever thread it would answer on. When
// the agent has been stopped for a moment, the watchdog asks the X server to end the grab's
// connection: the grab and any held press go with it, the pointer moves on, and the agent ends
// once it runs again (its connection is gone), to be started afresh by the browser.
class GrabWatchdog {
 public:
  // The argument that makes the agent's program run as the watchdog.
  static constexpr char kArgument[] = "--grab-watchdog";

  // Starts this process's own program as the watchdog of this process and of the X connection
  // owning `resource`; false (logged) when it cannot be started.
  static bool start(unsigned long resource);

  // The watchdog's whole life, for the program's main when it is started with kArgument
  // followed by the process id and the resource. Returns the exit status.
  static int run(int argc, char** argv);
};

}  // namespace platform
