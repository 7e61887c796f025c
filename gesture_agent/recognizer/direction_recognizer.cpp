#include "gesture_agent/recognizer/direction_recognizer.h"

#include <cmath>

namespace gesture {

DirectionRecognizer::DirectionRecognizer(DirectionWriter writer) : writer_(std::move(writer)) {}

void DirectionRecognizer::takeStep(const QPointF& location, double dx, double dy) {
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
