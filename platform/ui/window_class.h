#pragma once

#include <string>
#include <string_view>

#include "platform/base/settings.h"

namespace ui {

// The window class (X11 WM_CLASS) that desktops match windows to applications by.
struct WindowClass {
  std::string instance;
  std::string class_name;

  bool operator==(const WindowClass&) const = default;
};

// The class for program `name`: the name as instance, the name with a capital first letter as
// class, the convention of X toolkits.
WindowClass windowClassFor(std::string_view name);

// The host application's class: the "windowClassName" setting when it names one, else the name
// of the host's program.
WindowClass hostWindowClass(const platform::Settings& settings = platform::Settings::instance());

}  // namespace ui
