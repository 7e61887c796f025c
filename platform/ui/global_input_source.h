#pragma once

#include <functional>
#include <memory>

#include "platform/ui/input_event.h"

namespace ui {

// Delivers the input that the window system sends to other applications, on the main thread,
// while it exists.
class GlobalInputSource {
 public:
  using Sink = std::function<void(const InputEvent&)>;

  virtual ~GlobalInputSource() = default;

  // The source of the running window system, or none where there is no such input (the
  // offscreen platform) or it cannot be watched; the caller logs nothing further.
  static std::unique_ptr<GlobalInputSource> create(Sink sink);
};

}  // namespace ui
