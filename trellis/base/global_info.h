#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace trellis {

// Browser-wide settings given once through OnInit: where the resource bundle lies and which
// browser version runs. Written on the settings queue, read on the main thread; every accessor
// reads or writes one whole string.
class GlobalInfo {
 public:
  bool ParseGloablInfo(std::string_view text);

  std::string resource_bundle_path_() const;
  void set_resource_bundle_path_(std::string value);
  std::string browser_version_() const;
  void set_browser_version_(std::string value);

 private:
  mutable std::mutex mutex_;
  std::string resource_bundle_path_value_;
  std::string browser_version_value_;
};

}  // namespace trellis
