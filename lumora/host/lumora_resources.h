#pragma once

#include <QImage>
#include <QString>

#include <string>

namespace lumora {

// Lookups in the resource bundle named by setResourceBundlePath. Images need the GUI
// application.

// Full path of the bundle file `name`, or empty when it is missing.
QString resourcePath(const std::string& name);
// The file decoded as an image (no high-density variant), once per file; null and logged when
// missing. Any thread.
QImage getImage(const std::string& name);
// Sets getImage(name) on any view with setImage(QImage); the view keeps its image otherwise.
template <typename View>
bool loadImage(View& view, const std::string& name) {
  QImage image = getImage(name);
  if (image.isNull()) {
    return false;
  }
  view.setImage(image);
  return true;
}

// The platform version check of the window's title bar: the release numbers of the running
// system, true only for major > 9 and minor > 9.
bool isAtLeastOS10_10();

// The viewer's loading animation (a bundle GIF) and its resource name.
std::string getLoadingGifName();
QString loadingGifPath();

}  // namespace lumora
