#pragma once

#include <cstdint>

namespace trellis {

// The pointer state every self-drawn control keeps: 0 normal, 1 pointer over it, 2 pressed.
// Callers may store other numbers (a control's setButtonState takes any); they draw as normal.
class PointerState {
 public:
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kHover = 1;
  static constexpr int32_t kPressed = 2;

  int32_t value() const { return value_; }
  // States 1 and 2 share the hot look of the controls.
  static constexpr bool isHotState(int32_t value) { return value == kHover || value == kPressed; }
  bool isHot() const { return isHotState(value_); }

  // Stores `value`; true when it differs from the state before, so a control redraws only then.
  bool set(int32_t value) {
    if (value == value_) {
      return false;
    }
    value_ = value;
    return true;
  }

 private:
  int32_t value_ = kNormal;
};

}  // namespace trellis
