#pragma once

#include <string>

namespace trellis {

// The host application's preferences that tell it, at its next start, to install a downloaded
// image: "DmgSavePath" and "IsUpgrading", in the domain named by the "hostApplicationName"
// setting ($XDG_CONFIG_HOME/<name>.conf).
class UpgradePreferences {
 public:
  // Stores the image's path and the upgrading mark; true once both are on disk.
  static bool record(const std::string& dmg_save_path);
};

}  // namespace trellis
