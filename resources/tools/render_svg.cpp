// Renders one SVG icon to PNG at 1x or 2x of its own size: render_svg IN.svg OUT.png SCALE
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render_svg IN.svg OUT.png SCALE\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!renderer.isValid()) {
    std::fprintf(stderr, "render_svg: %s is not a valid SVG\n", argv[1]);
    return 1;
  }
  // atoi gives 0 for text that is not a number, so a bad or negative scale falls back to 1; larger
  // whole numbers are used as they are.
  const int scale = std::atoi(argv[3]) > 1 ? std::atoi(argv[3]) : 1;
  const QSize size = renderer.defaultSize() * scale;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, which would show wherever the icon draws nothing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  // Drawing must be finished before the image is saved.
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "render_svg: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
