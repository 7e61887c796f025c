#include "lumora/model/image_inspector.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdlib>

namespace lumora {
namespace {

// The mean difference of two pictures of one size, per channel (0–255).
double meanDifference(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
    for (int column = 0; column < x.width(); ++column) {
      sum += std::abs(qRed(p[column]) - qRed(q[column])) +
             std::abs(qGreen(p[column]) - qGreen(q[column])) +
             std::abs(qBlue(p[column]) - qBlue(q[column]));
    }
  }
  return sum / (3.0 * x.width() * x.height());
}

// A JPEG of squares 24 pixels wide: detail that a picture decoded too small and enlarged again
// loses.
QByteArray checkerJpeg(const QSize& size) {
  QImage image(size, QImage::Format_RGB32);
  for (int row = 0; row < size.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int column = 0; column < size.width(); ++column) {
      line[column] = ((row / 24 + column / 24) % 2) ? qRgb(230, 230, 230) : qRgb(20, 60, 140);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 95);
  return bytes;
}

// The reader's own scaling to `size`: what the viewer must look no worse than.
QImage plainlyScaled(const QByteArray& bytes, const QSize& size) {
  QByteArray data = bytes;
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setScaledSize(size);
  return reader.read();
}

// Photos whose fitted size falls on each side of the decoder's fast steps, odd sides included:
// each decodes to the fitted size and stays as close to the whole picture smoothed down to it
// as the reader's own scaling does.
TEST(ImageInspectorTest, JpegsDecodeToTheFittedSizeAsWellAsTheReaderScales) {
  struct Case {
    QSize photo;
    QSize box;
    QSize shown;
  };
  const Case cases[] = {
      {{4000, 3000}, {1920, 1058}, {1410, 1058}},  // a half covers it
      {{3000, 2250}, {1500, 1500}, {1500, 1125}},  // exactly a half
      {{2500, 1875}, {1920, 1058}, {1410, 1058}},  // no step covers it: the whole picture
      {{3001, 2001}, {700, 700}, {700, 466}},      // a quarter, rounded up
      {{4000, 3000}, {128, 128}, {128, 96}},       // an eighth, for a thumbnail
      {{640, 480}, {1920, 1058}, {640, 480}},      // never enlarged
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.photo.width() << "x" << c.photo.height() << " in "
                                    << c.box.width() << "x" << c.box.height());
    const QByteArray bytes = checkerJpeg(c.photo);
    const QImage whole =
        QImage::fromData(bytes).scaled(c.shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage plain = plainlyScaled(bytes, c.shown);
    ASSERT_FALSE(whole.isNull());
    ASSERT_EQ(plain.size(), c.shown);
    const double allowed = meanDifference(plain, whole) + 0.25;

    const auto inspected = inspectImage(bytes, QSize(16, 16), c.box);
    ASSERT_TRUE(inspected);
    ASSERT_EQ(inspected->prepared.size(), c.shown);
    EXPECT_LE(meanDifference(inspected->prepared, whole), allowed);

    const QString path = folder.filePath("photo.jpg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const QImage again = decodeImageFile(path, c.box);
    ASSERT_EQ(again.size(), c.shown);
    EXPECT_LE(meanDifference(again, whole), allowed);
  }
}

}  // namespace
}  // namespace lumora
