#pragma once

#include <QPointF>

namespace gesture {

// A right-button event of a gesture as the recogniser and the overlay see it. The location is in
// screen coordinates: points, origin at the lower left of the main screen, y up.
struct GestureEvent {
  // The codes of the event kinds the agent watches.
  enum class Type {
    kRightMouseDown = 3,
    kRightMouseUp = 4,
    kRightMouseDragged = 7,
  };

  Type type;
  QPointF location;
};

}  // namespace gesture
