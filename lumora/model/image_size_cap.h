#pragma once

#include <QSizeF>

#include <string_view>

namespace lumora {

// The longest side a picture keeps in the viewer.
inline constexpr double kMaxImageDimension = 4000.0;

// The size `size` takes under a cap of `max` on either side, aspect kept; unchanged when it
// fits. Logs the design's lines, prefixed with `log_prefix` ("" for the model, "......" for the
// full-size action).
QSizeF resizedSizeWithMaxDimension(double max, const QSizeF& size, std::string_view log_prefix);

}  // namespace lumora
