/*
 * Reads window properties from the X server and turns them into standard C++ values: lists of
 * longs, UTF-8 text and class names. Each reader first sets a replies-only error trap, so a window
 * that has vanished gives an empty result instead of a log line. What Xlib allocates is copied and
 * freed before the reader returns, so callers own plain values.
 */
#include "platform/x11/x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string_view>

#include "platform/x11/x11_error_trap.h"

namespace platform {

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Latin-1 bytes equal their Unicode code points, so those from 0x80 up need two UTF-8 bytes:
    // 0xE9 becomes 0xC3 0xA9.
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

// Longest property read, in 32-bit units; the window lists of a desktop are far shorter.
constexpr long kMaxPropertyLength = 1 << 16;

std::vector<unsigned long> readLongProperty(Display* display,
                                            unsigned long window,
                                            unsigned long property,
                                            unsigned long type) {
  X11ErrorTrap trap(display, X11ErrorTrap::Requests::kRepliesOnly);
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status =
      XGetWindowProperty(display, window, property, 0, kMaxPropertyLength, False, type,
                         &actual_type, &actual_format, &count, &remaining, &data);
  std::vector<unsigned long> items;
  // Xlib reports Success even when the property is absent or of another type, so the returned type
  // and format must be checked too.
  if (status == Success && trap.errorCode() == 0 && data && actual_type == type &&
      actual_format == 32) {
    // Xlib hands 32-bit items back as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  // Freed outside the check above, because a rejected reply can carry a buffer as well.
  if (data) {
    XFree(data);
  }
  return items;
}

std::optional<std::string> readTextProperty(Display* display,
                                            unsigned long window,
                                            unsigned long property) {
  X11ErrorTrap trap(display, X11ErrorTrap::Requests::kRepliesOnly);
  XTextProperty text{};
  if (!XGetTextProperty(display, window, &text, property) || trap.errorCode() != 0) {
    return std::nullopt;
  }
  std::optional<std::string> result;
  const auto* bytes = reinterpret_cast<const char*>(text.value);
  if (!text.value || text.format != 8) {
    // Absent, or not a text.
  } else if (text.encoding == XInternAtom(display, "UTF8_STRING", False)) {
    result = std::string(bytes, text.nitems);
  } else if (text.encoding == XA_STRING) {
    result = latin1ToUtf8(std::string_view(bytes, text.nitems));
  } else {
    // COMPOUND_TEXT and the like need Xlib's converters.
    char** list = nullptr;
    int count = 0;
    // A positive status counts characters that could not be converted; such text is still used,
    // and only negative values are failures.
    if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
      // Only the first string of the list is kept. A converted but empty list gives an empty
      // string, which callers can tell from no value.
      result = count > 0 && list[0] ? std::string(list[0]) : std::string();
      XFreeStringList(list);
    }
  }
  if (text.value) {
    XFree(text.value);
  }
  return result;
}

WindowClass readWindowClass(Display* display, unsigned long window) {
  X11ErrorTrap trap(display, X11ErrorTrap::Requests::kRepliesOnly);
  XClassHint hint{};
  WindowClass names;
  if (XGetClassHint(display, window, &hint)) {
    names.instance_name = hint.res_name ? hint.res_name : "";
    names.class_name = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return names;
}

}  // namespace platform
