/*
 * Shrinks a size so that its longer side equals the cap.
 */
#include "lumora/model/image_size_cap.h"

#include <string>

#include "platform/base/log.h"

namespace lumora {

QSizeF resizedSizeWithMaxDimension(double max, const QSizeF& size, std::string_view log_prefix) {
  const std::string prefix(log_prefix);
  const double w = size.width();
  const double h = size.height();
  platform::logf("%sresizedImageWithMaxDimension origin %f %f \n", prefix.c_str(), w, h);
  // A height of 0 leaves here too, since the ratio below divides by it.
  if ((w <= max && h <= max) || h <= 0) {
    return size;
  }
  const double r = w / h;
  // 5000x2000 under 4000 has r = 2.5 and becomes 4000x1600.
  const QSizeF capped = w <= h ? QSizeF(r * max, max) : QSizeF(max, max / r);
  platform::logf("%sresizedImageWithMaxDimension new %f %f \n", prefix.c_str(), capped.width(),
                 capped.height());
  return capped;
}

}  // namespace lumora
