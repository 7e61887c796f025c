/*
 * Measures each location against an anchor; a long enough move shifts the anchor and yields a
 * letter, which is appended and reported to the writer unless it repeats the last one.
 */
#include "gesture_agent/recognizer/direction_recognizer.h"

#include <cmath>

namespace gesture {
namespace {

// Movement from the anchor, |dx| + |dy|, that makes one direction step.
constexpr double kStepDistance = 24.0;

}  // namespace

DirectionRecognizer::DirectionRecognizer(DirectionWriter writer) : writer_(std::move(writer)) {}

void DirectionRecognizer::updateDirections(const QPointF& location) {
  const double dx = location.x() - last_location_.x();
  const double dy = location.y() - last_location_.y();
  if (std::fabs(dx) + std::fabs(dy) < kStepDistance) {
    return;
  }
  // Moves even when the letter turns out to be a repeat, so a later turn is measured from the
  // latest step.
  last_location_ = location;
  if (std::fabs(dx) > std::fabs(dy)) {
    addDirection(dx > 0 ? 'R' : 'L');
  } else {
    addDirection(dy > 0 ? 'U' : 'D');
  }
}

void DirectionRecognizer::addDirection(char letter) {
  if (!direction_.empty() && direction_.back() == letter) {
    return;
  }
  direction_.push_back(letter);
  if (writer_) {
    writer_(direction_);
  }
}

}  // namespace gesture
