#pragma once

#include <cstdint>

namespace trellis {

// Told by a MenuList that the pointer has left both an open menu and the button that opened it.
class MenuObserver {
 public:
  // `index` is the menu's place in its MenuList.
  virtual void OnMenuExited(int64_t index) = 0;

 protected:
  virtual ~MenuObserver() = default;
};

}  // namespace trellis
