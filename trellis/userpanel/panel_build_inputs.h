#pragma once

#include <string>

namespace trellis {

// What a panel window takes from outside the request when it is built: the resource bundle its
// images come from, the browser version its about row shows and the screen density its images
// are decoded for. A panel window built with other inputs is not shown again. Main thread.
struct PanelBuildInputs {
  std::string bundle_path;
  std::string browser_version;
  bool high_density = false;

  static PanelBuildInputs current();
  bool operator==(const PanelBuildInputs&) const = default;
};

}  // namespace trellis
