#pragma once

#include <string>

namespace trellis {

// Where the resource bundle lies. The library that ships the bundle says once how to find its
// path (libTrellis from the OnInit settings, the viewer from its own setter), so that the
// resource lookups below it need not know who keeps the path. Any thread.
class ResourceBundle {
 public:
  using PathSource = std::string (*)();

  static void setPathSource(PathSource source);
  // "" until a source is set, or while the source knows no bundle yet.
  static std::string path();
};

}  // namespace trellis
