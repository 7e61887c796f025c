#pragma once

#include <QSize>

namespace trellis {

// A window's last announced content size, so that its resize notice goes out only when the size
// really changed: Qt also sends a resize event when a window is first shown, and holds a hidden
// window's resizes back until then.
class SizeChange {
 public:
  explicit SizeChange(QSize size) : size_(size) {}

  // True, and remembered, when `size` differs from the last one.
  bool update(QSize size) {
    if (size == size_) {
      return false;
    }
    size_ = size;
    return true;
  }

 private:
  QSize size_;
};

}  // namespace trellis
