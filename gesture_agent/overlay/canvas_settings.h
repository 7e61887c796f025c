#pragma once

namespace gesture {

// The agent's switches the overlay reads at every draw (the agent's delegate implements them).
class CanvasSettings {
 public:
  virtual ~CanvasSettings() = default;

  // The trail is drawn.
  virtual bool pathEnabled() const = 0;
  // The note box naming the action is drawn.
  virtual bool noteEnabled() const = 0;
};

}  // namespace gesture
