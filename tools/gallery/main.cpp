// trellis-gallery [output folder] [bundle folder]: renders every control of the widget kit in
// every state, one PNG per look plus widget_kit.png with all of them, at twice the point size.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/main_thread.h"
#include "tools/gallery/contact_sheet.h"
#include "tools/gallery/gallery_catalog.h"
#include "trellis/core/controller.h"

namespace {

constexpr double kScale = 2.0;

// The image has twice the widget's size in pixels, and the device pixel ratio lets painting go on
// in points: a 100 by 32 button becomes 200 by 64 pixels.
QImage render(QWidget& widget) {
  QImage image(widget.size() * kScale, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(kScale);
  image.fill(Qt::transparent);
  // DrawChildren alone leaves out the window background, so what the control does not paint stays
  // transparent.
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The % sign survives the first replacement so that the second can spell it out: "CustomProgress"
// and "35%" give customprogress_35pct.png. Names that differ only in punctuation would share a
// file.
QString fileNameFor(const QString& row, const QString& variant) {
  QString name = (row + "_" + variant).toLower();
  name.replace(QRegularExpression("[^a-z0-9%]+"), "_");
  name.replace("%", "pct");
  return name + ".png";
}

bool useBundle(const std::string& path) {
  trellis::Controller::getInstance().OnInit(R"({"resource_bundle_path":")" + path + R"("})");
  // Taking the bundle is not assumed to be done when OnInit returns: the main loop runs until the
  // controller reports this very path, or the limit passes and the result is false.
  return platform::runMainLoopUntil(
      [&] {
        trellis::GlobalInfo* info = trellis::Controller::getInstance().global_info_();
        return info && info->resource_bundle_path_() == path;
      },
      5000);
}

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication, which picks its platform plugin when constructed; the final 0 keeps a
  // value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::markMainThread();
  QApplication app(argc, argv);
  const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
  const std::string bundle = argc > 2 ? argv[2] : TRELLIS_BUNDLE_DIR;
  if (!QDir().mkpath(output)) {
    std::fprintf(stderr, "gallery: cannot create %s\n", qPrintable(output));
    return 1;
  }
  if (!useBundle(bundle)) {
    std::fprintf(stderr, "gallery: the resource bundle %s was not taken\n", bundle.c_str());
    return 1;
  }
  gallery::ContactSheet sheet(kScale);
  int files = 0;
  for (const gallery::Entry& entry : gallery::catalog()) {
    sheet.beginRow(entry.name);
    for (const gallery::Variant& variant : entry.variants) {
      // The widget lives for one round only; the sheet gets the finished image.
      std::unique_ptr<QWidget> control = variant.make();
      const QImage image = render(*control);
      sheet.add(variant.label, image);
      const QString path = QDir(output).filePath(fileNameFor(entry.name, variant.label));
      if (!image.save(path)) {
        std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(path));
        return 1;
      }
      ++files;
    }
  }
  const QString sheet_path = QDir(output).filePath("widget_kit.png");
  if (!sheet.compose().save(sheet_path)) {
    std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(sheet_path));
    return 1;
  }
  std::printf("gallery: %d renderings and %s\n", files, qPrintable(sheet_path));
  return 0;
}
