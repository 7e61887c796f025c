#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace ui::test {

// The colour (0xRRGGBB) the X server holds at (x, y) of `drawable`, read back as another client
// would; 0 when it cannot be read.
inline unsigned pixelAt(Display* display, Drawable drawable, int x, int y) {
  XImage* image = XGetImage(display, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) {
    return 0;
  }
  const unsigned long pixel = XGetPixel(image, 0, 0);
  const auto channel = [&](unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return mask ? static_cast<unsigned>(((pixel >> shift) & mask) * 255 / mask) : 0u;
  };
  const unsigned rgb =
      channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

}  // namespace ui::test
