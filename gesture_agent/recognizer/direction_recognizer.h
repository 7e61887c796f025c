#pragma once

#include <QPointF>

#include <cmath>
#include <functional>
#include <string>

namespace gesture {

// Reduces pointer movement to the gesture string: the letters L, R, U, D, no letter twice in a
// row. A step is taken once the movement from the anchor (`lastLocation`) adds up to 24 points
// (|dx| + |dy|); its letter follows the dominant axis, vertical on ties. Main thread; does no
// system query, so it is cheap enough for every drag event.
class DirectionRecognizer {
 public:
  // Told the whole string each time a letter is appended (the overlay's writeDirection).
  using DirectionWriter = std::function<void(const std::string& direction)>;

  explicit DirectionRecognizer(DirectionWriter writer = {});

  // Feeds the location of a drag or release in screen coordinates. Inline: it runs for every
  // drag, and most drags take no step.
  void updateDirections(const QPointF& location) {
    const double dx = location.x() - last_location_.x();
    const double dy = location.y() - last_location_.y();
    if (std::fabs(dx) + std::fabs(dy) >= kStepDistance) {
      takeStep(location, dx, dy);
    }
  }
  // Appends `letter` unless it repeats the last one.
  void addDirection(char letter);

  const std::string& direction() const { return direction_; }
  // Empties the string; the anchor stays.
  void clearDirection() { direction_.clear(); }

  const QPointF& lastLocation() const { return last_location_; }
  // Sets the anchor (the press location when a gesture starts).
  void setLastLocation(const QPointF& location) { last_location_ = location; }

 private:
  // Movement from the anchor, |dx| + |dy|, that makes one direction step.
  static constexpr double kStepDistance = 24.0;

  // A step of (dx, dy) from the anchor to `location`.
  void takeStep(const QPointF& location, double dx, double dy);

  DirectionWriter writer_;
  std::string direction_;
  QPointF last_location_;
};

}  // namespace gesture
