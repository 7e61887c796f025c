// C forms of the shared utilities for hosts written in C.

#include <cstring>
#include <string>

#include "platform/base/utf8.h"
#include "platform/ui/gui_thread_call.h"
#include "trellis/base/resources.h"
#include "trellis/base/screen_lookup.h"
#include "trellis/base/text_utilities.h"
#include "trellis/base/wnd_param.h"
#include "trellis/trellis.h"

namespace {

// Copies the Qt size into a plain struct, so that no Qt type crosses the C boundary.
TrellisSize toC(const QSizeF& size) {
  return {size.width(), size.height()};
}

}  // namespace

extern "C" {

TRELLIS_EXPORT int ParseWndInitParam(const char* text, WndParam* out) {
  // The struct starts zeroed and is copied out even when parsing fails, so the result, not the
  // contents of out, tells success. A null out is allowed and turns the call into a mere check of
  // the text.
  WndParam param{};
  const bool ok = trellis::ParseWndInitParam(platform::hostText(text), param);
  if (out) {
    *out = param;
  }
  return ok ? 1 : 0;
}

TRELLIS_EXPORT TrellisRect getCurScreenRect(void) {
  // The screen is queried on the GUI thread, whichever thread the host calls from. If that call
  // brings no value, the host gets a rectangle of zeros.
  const auto frame =
      ui::callOnGuiThread<QRectF>([] { return trellis::getCurScreenRect(); }, "getCurScreenRect");
  if (!frame) {
    return {};
  }
  return {frame->x(), frame->y(), frame->width(), frame->height()};
}

TRELLIS_EXPORT int getResourceUrl(const char* resource_name, char* buffer, size_t capacity) {
  auto url = trellis::getResourceUrl(platform::hostText(resource_name));
  if (!url) {
    // An unknown resource also writes an empty text, so the host does not read stale buffer
    // contents beside the -1.
    platform::copyToHostBuffer("", buffer, capacity);
    return -1;
  }
  return platform::copyToHostBuffer(*url, buffer, capacity);
}

TRELLIS_EXPORT int isRetinaScreen(void) {
  // No answer from the GUI thread counts as not Retina.
  return ui::callOnGuiThread<bool>([] { return trellis::isRetinaScreen(); }, "isRetinaScreen")
                 .value_or(false)
             ? 1
             : 0;
}

TRELLIS_EXPORT TrellisSize getTextSize(const char* text, int32_t font_size) {
  // The text is converted before the hop and captured by value, so the measuring lambda owns what
  // it reads. Without an answer the size is 0 × 0.
  return toC(
      ui::callOnGuiThread<QSizeF>([line = platform::hostText(text),
                                   font_size] { return trellis::getTextSize(line, font_size); },
                                  "getTextSize")
          .value_or(QSizeF(0, 0)));
}

// Follows the same path as getTextSize, with the bold measurement in its place.
TRELLIS_EXPORT TrellisSize getBoldTextSize(const char* text, int32_t font_size) {
  return toC(
      ui::callOnGuiThread<QSizeF>([line = platform::hostText(text),
                                   font_size] { return trellis::getBoldTextSize(line, font_size); },
                                  "getBoldTextSize")
          .value_or(QSizeF(0, 0)));
}

TRELLIS_EXPORT int formatSize(double bytes, char* buffer, size_t capacity) {
  return platform::copyToHostBuffer(trellis::formatSize(bytes), buffer, capacity);
}

TRELLIS_EXPORT int compareVersion(const char* a, const char* b) {
  // The result is a yes or no, 1 or 0, not a three-way order like that of strcmp: 0 does not mean
  // that the versions are equal.
  return trellis::compareVersion(platform::hostText(a), platform::hostText(b)) ? 1 : 0;
}

TRELLIS_EXPORT void removeFile(const char* path) {
  trellis::removeFile(platform::hostText(path));
}

TRELLIS_EXPORT int httpToHttps(const char* url, char* buffer, size_t capacity) {
  // Null is caught before the conversion, so it yields -1, while an empty text goes through
  // httpToHttps like any other.
  if (!url) {
    platform::copyToHostBuffer("", buffer, capacity);
    return -1;
  }
  return platform::copyToHostBuffer(trellis::httpToHttps(platform::hostText(url)), buffer,
                                    capacity);
}

TRELLIS_EXPORT int md5(const char* text, char* buffer, size_t capacity) {
  return platform::copyToHostBuffer(trellis::md5(platform::hostText(text)), buffer, capacity);
}

TRELLIS_EXPORT int getResourceParentDir(char* buffer, size_t capacity) {
  return platform::copyToHostBuffer(trellis::getResourceParentDir(), buffer, capacity);
}

}  // extern "C"
