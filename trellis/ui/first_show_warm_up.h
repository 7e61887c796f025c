#pragma once

#include <functional>

namespace trellis {

// Readies, in the host's idle moments after it has initialised the library, what the first
// window of the process would otherwise set up while the user waits: the GUI application and
// its style, the compositing manager's watch, the font database, the text engines of the system
// font at the sizes the windows use (a line of the windows' script laid out and drawn in each),
// and every image of the resource bundle decoded into the image cache. Each piece is a small
// step of its own (platform::runInIdleSteps), so the host's loop is never held for long and a
// window shown before a step has run does that work itself; the step then finds it done. Once
// per process: later calls do nothing. Any thread.
void warmUpFirstShow();

// One run of the same steps, whether or not one ran before; `done` runs on the main thread after
// the last step. For tests.
void runFirstShowWarmUp(std::function<void()> done);

}  // namespace trellis
