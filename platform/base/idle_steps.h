#pragma once

#include <functional>
#include <vector>

namespace platform {

// Work that can wait until the host's loop has nothing else to do. Each step runs on the main
// thread in an idle moment of the default GLib main context (at idle priority, below the
// host's events and the tasks of postToMain), one step per moment, so that the host's own work
// always goes first and no step holds the loop for longer than the step itself. A step returns
// true while it has more to do (it runs again at the next idle moment) and false when it is
// done; the steps run in order. Any thread; the chain keeps itself until its last step ends.
void runInIdleSteps(std::vector<std::function<bool()>> steps);

}  // namespace platform
