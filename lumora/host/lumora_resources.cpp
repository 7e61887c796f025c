/*
 * Finds files of the resource bundle by plain name, decodes them as images and reads the system's
 * release numbers. The image and animation lookups both go through resourcePath, which asks the
 * controller for the bundle path on each call. An empty path stands for every failed lookup, and
 * getImage turns it into a null image.
 */
#include "lumora/host/lumora_resources.h"

#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>

#include "lumora/host/lumora_controller.h"
#include "platform/base/log.h"
#include "trellis/base/bundle_image_file.h"

namespace lumora {

QString resourcePath(const std::string& name) {
  const std::string bundle = LumoraController::getInstance().resource_bundle_path();
  // Resources are the bundle's own files: a name never walks out of it.
  if (bundle.empty() || name.empty() || name.find('/') != std::string::npos || name == "..") {
    return {};
  }
  // With an error code is_regular_file does not throw: a missing file or a directory, such as the
  // name ".", gives an empty path.
  std::error_code error;
  const auto path = std::filesystem::path(bundle) / name;
  return std::filesystem::is_regular_file(path, error) ? QString::fromStdString(path.string())
                                                       : QString();
}

QImage getImage(const std::string& name) {
  const std::string bundle = LumoraController::getInstance().resource_bundle_path();
  const QString path = resourcePath(name);
  if (path.isEmpty()) {
    platform::logf(
        "[imageView]getImage failed! TrellisResources.bundle path is %s,imagename = %s, "
        "imagePath is (null)",
        bundle.c_str(), name.c_str());
    return {};
  }
  platform::logf(
      "[imageView]getImage TrellisResources.bundle path is %s,imagename = %s, imagePath is %s",
      bundle.c_str(), name.c_str(), path.toUtf8().constData());
  return trellis::decodeBundleImageFile(path);
}

bool isAtLeastOS10_10() {
  utsname system{};
  // The zeros stay when uname fails, which makes the result false; a release with fewer numbers
  // leaves the rest at 0.
  int major = 0, minor = 0, patch = 0;
  if (uname(&system) == 0) {
    std::sscanf(system.release, "%d.%d.%d", &major, &minor, &patch);
  }
  platform::logf("systemVersion is %d.%d.%d", major, minor, patch);
  return major > 9 && minor > 9;
}

std::string getLoadingGifName() {
  return "loading.gif";
}

QString loadingGifPath() {
  return resourcePath(getLoadingGifName());
}

}  // namespace lumora
