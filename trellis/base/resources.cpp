#include "trellis/base/resources.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <filesystem>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "trellis/base/bundle_image_file.h"
#include "trellis/base/resource_bundle.h"

namespace trellis {
namespace {

std::string replaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

QSizeF textSize(const std::string& text, int font_size, bool bold) {
  TRELLIS_ASSERT_MAIN_THREAD();
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // The system's points are logical pixels; no size of its own means the system's size.
  if (font_size > 0) {
    font.setPixelSize(font_size);
  }
  font.setBold(bold);
  const QFontMetricsF metrics(font);
  const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics.horizontalAdvance(line), metrics.height()};
}

// The file of a resource in the bundle, or none (logged); a name never walks out of the bundle.
std::optional<std::string> resourcePath(const std::string& name) {
  const std::string bundle = ResourceBundle::path();
  const bool plain_name = !name.empty() && name.find('/') == std::string::npos && name != "..";
  std::error_code error;
  const auto path = std::filesystem::path(bundle) / name;
  if (!bundle.empty() && plain_name && std::filesystem::is_regular_file(path, error)) {
    return path.string();
  }
  platform::logf(
      "!!!getImage failed! TrellisResources.bundle path is %s,resourcename = %s, resourcePath is "
      "(null)",
      bundle.empty() ? "(null)" : bundle.c_str(), name.c_str());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> getResourceUrl(const std::string& name) {
  const auto path = resourcePath(name);
  if (!path) {
    return std::nullopt;
  }
  // Percent-encoded: a space or a non-ASCII letter of the bundle's folder is no URL character.
  return QUrl::fromLocalFile(QString::fromStdString(*path))
      .toString(QUrl::FullyEncoded)
      .toStdString();
}

QImage getImageBasedName(const std::string& name) {
  TRELLIS_ASSERT_MAIN_THREAD();
  // The file's path as it is, without the round trip through a URL: windows look up their
  // images on every showing.
  const auto path = resourcePath(name);
  return path ? decodeBundleImageFile(QString::fromStdString(*path)) : QImage();
}

QImage getImage(const std::string& name) {
  return getImage(name, isRetinaScreen());
}

QImage getImage(const std::string& name, bool high_density) {
  QImage image = getImageBasedName(name);
  if (image.isNull() || !high_density) {
    return image;
  }
  QImage variant = getImageBasedName(replaceAll(name, ".png", "@200.png"));
  if (variant.isNull()) {
    return image;
  }
  // Layouts are made for the normal image's size: a variant drawn at another scale is brought to
  // twice that size, so its logical size is always the normal one.
  constexpr double kVariantScale = 2.0;
  const QSize doubled = image.size() * kVariantScale;
  if (variant.size() != doubled) {
    variant = variant.scaled(doubled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  variant.setDevicePixelRatio(kVariantScale);
  return variant;
}

bool isRetinaScreen() {
  TRELLIS_ASSERT_MAIN_THREAD();
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen && screen->devicePixelRatio() > 1.0;
}

std::string getResourceParentDir() {
  std::string bundle = ResourceBundle::path();
  // "/a/TrellisResources.bundle/" names the same bundle as "/a/TrellisResources.bundle".
  while (bundle.size() > 1 && bundle.back() == '/') {
    bundle.pop_back();
  }
  const size_t slash = bundle.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return bundle.substr(0, slash);
}

QSizeF getTextSize(const std::string& text, int font_size) {
  return textSize(text, font_size, false);
}

QSizeF getBoldTextSize(const std::string& text, int font_size) {
  return textSize(text, font_size, true);
}

}  // namespace trellis
