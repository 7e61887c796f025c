/*
 * Makes picture files in memory for tests. JPEG, PNG and WebP share one path: picture() paints the
 * image and encoded() has Qt write it into a byte array. The GIF gives a list of such pictures to
 * the GIF encoder, while the header-only PNG is put together chunk by chunk, without an image.
 */
#include "tests/support/test_images.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>

#include <zlib.h>

#include "resources/tools/gif_writer.h"

namespace test_support {
namespace {

QImage picture(const QSize& size, const QColor& colour) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, colour);
  // A factor of 250 divides the colour's brightness by 2.5.
  gradient.setColorAt(1, colour.darker(250));
  painter.fillRect(image.rect(), gradient);
  // The added 1 keeps the mark visible in tiny pictures: a width of 4 gives 1 pixel, a width of
  // 100 gives 21.
  painter.fillRect(QRect(0, 0, size.width() / 5 + 1, size.height() / 5 + 1), Qt::white);
  return image;
}

// A quality of -1 leaves the choice to Qt's default for the format.
QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

void appendChunk(QByteArray& png, const char type[4], const QByteArray& data) {
  char length[4];
  qToBigEndian<quint32>(static_cast<quint32>(data.size()), length);
  png.append(length, 4);
  // A PNG chunk's checksum covers its type and data but not its length, so these two are joined
  // first and the length is written apart.
  QByteArray body(type, 4);
  body.append(data);
  png.append(body);
  char crc[4];
  qToBigEndian<quint32>(
      static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                 static_cast<uInt>(body.size()))),
      crc);
  png.append(crc, 4);
}

}  // namespace

QByteArray makeJpeg(const QSize& size, const QColor& colour, int quality) {
  return encoded(picture(size, colour), "JPEG", quality);
}

QByteArray makePng(const QSize& size, const QColor& colour) {
  return encoded(picture(size, colour), "PNG");
}

QByteArray makeWebp(const QSize& size, const QColor& colour) {
  return encoded(picture(size, colour), "WEBP");
}

QByteArray makeGif(const QSize& size, int frames) {
  QList<QImage> images;
  for (int i = 0; i < frames; ++i) {
    // Spreads the hues evenly round the colour circle, so that frames differ: 4 frames get 0, 90,
    // 180 and 270.
    images.append(picture(size, QColor::fromHsv((i * 360 / frames) % 360, 200, 220)));
  }
  return resources::encodeGif(images, 100);
}

QByteArray makePngHeaderOnly(const QSize& size) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  char header[13];
  // Width in bytes 0 to 3 and height in bytes 4 to 7, both big-endian.
  qToBigEndian<quint32>(static_cast<quint32>(size.width()), header);
  qToBigEndian<quint32>(static_cast<quint32>(size.height()), header + 4);
  header[8] = 8;   // bit depth
  header[9] = 6;   // RGBA
  header[10] = 0;  // deflate
  header[11] = 0;
  header[12] = 0;
  appendChunk(png, "IHDR", QByteArray(header, 13));
  // These eight bytes stay the same whatever size the header declares.
  appendChunk(png, "IDAT", QByteArray::fromHex("789c030000000001"));
  appendChunk(png, "IEND", QByteArray());
  return png;
}

}  // namespace test_support
