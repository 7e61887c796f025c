#pragma once

#include <QRectF>
#include <QSizeF>

#include <cstdint>

namespace trellis {

// Where the tip window's parts go for a notice of `kind` whose message measures `text` (wrapped
// at kWrapWidth): kind 0 is a fixed strip without icon, every other kind a box sized to its
// message with the icon above it.
struct TipLayout {
  static constexpr double kWrapWidth = 300;
  static constexpr double kIconSide = 50;

  QSizeF window;
  QRectF label;
  bool shows_icon = false;
  QRectF icon;

  static TipLayout forKind(int64_t kind, const QSizeF& text);

  bool operator==(const TipLayout&) const = default;
};

}  // namespace trellis
