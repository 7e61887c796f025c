#pragma once

#include <QImage>
#include <QSizeF>

#include <optional>
#include <string>

namespace trellis {

// Lookups in the resource bundle named by OnInit. Main thread (images need the GUI application).

// "file://" URL of a resource (file name with extension), or none; logs when not found.
std::optional<std::string> getResourceUrl(const std::string& name);
// The resource decoded as an image; null when missing or undecodable.
QImage getImageBasedName(const std::string& name);
// The ".png" image, or on a high-density main screen its "@200.png" variant, whose logical size
// is always the normal image's (a variant of another size is scaled to twice the normal one).
QImage getImage(const std::string& name);
// The same for a main screen of the given density; getImage asks isRetinaScreen().
QImage getImage(const std::string& name, bool high_density);
bool isRetinaScreen();
// Folder holding the resource bundle (no trailing "/"); "." when the path has no folder part.
std::string getResourceParentDir();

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

// Size of one line of text in the regular or bold system font of `font_size` points; a size of 0
// or less measures the system font at its own size.
QSizeF getTextSize(const std::string& text, int font_size);
QSizeF getBoldTextSize(const std::string& text, int font_size);

}  // namespace trellis
