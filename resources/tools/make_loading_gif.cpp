// Draws the viewer's loading animation, a ring of twelve dots whose bright dot goes round:
// make_loading_gif OUT.gif
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "resources/tools/gif_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_loading_gif OUT.gif\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  constexpr int kSize = 48;
  constexpr int kDots = 12;
  QList<QImage> frames;
  for (int frame = 0; frame < kDots; ++frame) {
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < kDots; ++dot) {
      // Frames since this dot was the bright one; adding kDots keeps the remainder from going
      // negative. In frame 2, dot 5 has age 9 and level 127, between 235 for the bright dot and
      // 103 for the oldest.
      const int age = (frame - dot + kDots) % kDots;
      const int level = 235 - age * 12;
      painter.setBrush(QColor(level, level, level));
      const double angle = dot * 2 * std::numbers::pi / kDots;
      // Dot 0 sits at the top and the rest follow clockwise, as y grows downwards. The ring
      // reaches 20.5 pixels from the centre, inside the 24 available.
      const QPointF centre(kSize / 2.0 + 17 * std::sin(angle), kSize / 2.0 - 17 * std::cos(angle));
      painter.drawEllipse(centre, 3.5, 3.5);
    }
    painter.end();
    frames.append(image);
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  // Twelve frames of 80 ms make one turn in 0.96 s.
  if (!file.open(QIODevice::WriteOnly) || file.write(resources::encodeGif(frames, 80)) < 0) {
    std::fprintf(stderr, "make_loading_gif: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
