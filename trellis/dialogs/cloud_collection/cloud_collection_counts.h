#pragma once

#include <cstdint>

namespace trellis {

// What the browser found on a page for the cloud collection bubble, by kind.
struct CloudCollectionCounts {
  int32_t pic = 0;
  int32_t video = 0;
  int32_t audio = 0;
  int32_t custom = 0;  // a custom item of the host; not shown
  int32_t magnet = 0;  // downloadable links

  bool operator==(const CloudCollectionCounts&) const = default;
};

}  // namespace trellis
