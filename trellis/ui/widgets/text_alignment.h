#pragma once

#include <Qt>

#include <cstdint>

namespace trellis {

// Horizontal text alignment as the dialogs pass it: 0 left, 1 centred, 2 right.
enum class TextAlignment : int32_t { kLeft = 0, kCenter = 1, kRight = 2 };

// The Qt flags of an alignment, always centred vertically.
constexpr Qt::Alignment toQtAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::kCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlignment::kRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case TextAlignment::kLeft:
      break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

}  // namespace trellis
