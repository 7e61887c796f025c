#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _XDisplay;

namespace platform {

// Items of a window property of 32-bit format (CARDINAL, WINDOW, ATOM) whose type is `type`;
// empty when the property is absent, of another type, or the window is gone.
std::vector<unsigned long> readLongProperty(_XDisplay* display,
                                            unsigned long window,
                                            unsigned long property,
                                            unsigned long type);

// Latin-1 text (the STRING type) as UTF-8.
std::string latin1ToUtf8(std::string_view text);

// A text property (UTF8_STRING, STRING or COMPOUND_TEXT) as UTF-8; no value when absent.
std::optional<std::string> readTextProperty(_XDisplay* display,
                                            unsigned long window,
                                            unsigned long property);

// WM_CLASS: the instance name and the class name; both empty when the window has none.
struct WindowClass {
  std::string instance_name;
  std::string class_name;
};
WindowClass readWindowClass(_XDisplay* display, unsigned long window);

}  // namespace platform
