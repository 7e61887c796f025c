/*
 * Exercises decodeBundleImageFile on real files in a temporary folder. Each test writes one-colour
 * pictures and tells by the size that comes back which content was decoded. The cache lasts as
 * long as the process, so a test gets fresh keys from the folder its own fixture makes.
 */
#include "trellis/base/bundle_image_file.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace trellis {
namespace {

class BundleImageFileTest : public ::testing::Test {
 protected:
  // Truncates, so a second call under one name replaces the content while the path, and with it
  // the cache key, stays the same. The file is closed on return, so the bytes are on disk before
  // anything decodes them.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  static QByteArray encoded(int width, QColor colour, const char* format) {
    QImage image(width, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
  }

  QTemporaryDir folder_;
};

TEST_F(BundleImageFileTest, AFileIsDecodedOnceAndKept) {
  const QString path = write("kept.png", encoded(6, Qt::red, "PNG"));
  const QImage first = decodeBundleImageFile(path);
  ASSERT_EQ(first.size(), QSize(6, 4));
  // The bundle's files do not change while the library runs: what was read first stays.
  write("kept.png", encoded(9, Qt::blue, "PNG"));
  const QImage again = decodeBundleImageFile(path);
  EXPECT_EQ(again.size(), QSize(6, 4));
  EXPECT_EQ(again.pixel(0, 0), QColor(Qt::red).rgb());
  EXPECT_EQ(again.constBits(), first.constBits());  // the same pixels, not a second decoding
}

TEST_F(BundleImageFileTest, AFileThatDoesNotDecodeIsNotKept) {
  // A null result is not inserted, so the next call for this path reads the disk again and finds
  // the picture 5 pixels wide.
  const QString path = write("late.png", "not an image yet");
  EXPECT_TRUE(decodeBundleImageFile(path).isNull());
  write("late.png", encoded(5, Qt::green, "PNG"));
  EXPECT_EQ(decodeBundleImageFile(path).size(), QSize(5, 4));
  EXPECT_TRUE(decodeBundleImageFile(folder_.filePath("missing.png")).isNull());
}

TEST_F(BundleImageFileTest, OtherFormatsAreFoundByTheirContent) {
  // A BMP under its own name, and a PNG named as something else.
  EXPECT_EQ(decodeBundleImageFile(write("still.bmp", encoded(7, Qt::red, "BMP"))).size(),
            QSize(7, 4));
  // Without a ".png" ending the format is left to Qt, which recognises the PNG by its bytes.
  EXPECT_EQ(decodeBundleImageFile(write("misnamed.img", encoded(3, Qt::red, "PNG"))).size(),
            QSize(3, 4));
}

TEST_F(BundleImageFileTest, ThreadsAskingAtOnceAllGetThePicture) {
  const QString path = write("shared.png", encoded(8, Qt::blue, "PNG"));
  // Sized before the threads start: each writes its own element, and no element moves.
  std::vector<QSize> sizes(8);
  std::vector<std::thread> threads;
  for (QSize& size : sizes) {
    threads.emplace_back([&size, &path] { size = decodeBundleImageFile(path).size(); });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (const QSize& size : sizes) {
    EXPECT_EQ(size, QSize(8, 4));
  }
}

}  // namespace
}  // namespace trellis
