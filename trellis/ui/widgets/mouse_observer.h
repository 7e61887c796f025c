#pragma once

#include <cstdint>

namespace trellis {

// Follows the pointer state of a CustomButton (0 normal, 1 hover, 2 pressed), so that a label or
// an image inside the button can change with it.
class MouseObserver {
 public:
  virtual void OnMouseChanged(int32_t state) = 0;

 protected:
  virtual ~MouseObserver() = default;
};

}  // namespace trellis
