#include "lumora/model/image_inspector.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "lumora/model/image_size_cap.h"
#include "platform/base/log.h"

namespace lumora {
namespace {

// A JPEG ends with its end-of-image marker; decoders fill a cut-off file with grey and report
// success, so the marker is looked for in the last bytes (some writers pad after it).
bool jpegIsComplete(const QByteArray& bytes) {
  // For 1000 bytes the search starts at 936; for fewer than 64 it starts at 0.
  static constexpr qsizetype kTail = 64;
  const qsizetype from = std::max<qsizetype>(0, bytes.size() - kTail);
  return bytes.indexOf(QByteArray("\xff\xd9", 2), from) >= 0;
}

QSize fitting(const QSize& size, const QSize& box) {
  if (size.width() <= box.width() && size.height() <= box.height()) {
    return size;
  }
  // A very thin picture would lose its short side: 4000x1 in a 100x100 box scales to 100x0, and
  // expandedTo makes that 100x1.
  return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// The size a JPEG of `full` pixels is best decoded at for a picture of `wanted`: libjpeg scales by
// a half, a quarter and an eighth with its fast transforms but by other eighths with slow ones
// (a 12 MP photo to a screen's size: 17 ms at three eighths, 10 ms at a half and 1.5 ms more to
// smooth it down), so the smallest of the fast sizes that still covers `wanted`.
QSize fastJpegSize(const QSize& full, const QSize& wanted) {
  QSize best = full;
  for (int shift = 1; shift <= 3; ++shift) {
    const int round_up = (1 << shift) - 1;
    const QSize smaller((full.width() + round_up) >> shift, (full.height() + round_up) >> shift);
    if (smaller.width() < wanted.width() || smaller.height() < wanted.height()) {
      break;
    }
    best = smaller;
  }
  return best;
}

QImage readScaled(QImageReader& reader, const QSize& full, const QSize& box) {
  const QSize wanted = fitting(full, box);
  const QSize decoded = reader.format() == "jpeg" ? fastJpegSize(full, wanted) : wanted;
  reader.setScaledSize(decoded);
  QImage image;
  if (!reader.read(&image)) {
    return {};
  }
  if (image.size() == decoded && decoded != wanted) {
    image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

// The product is taken in 64 bits: 50000x50000 is 2,500,000,000, more than an int holds. Exactly
// 8192x8192 still passes.
bool withinLimit(const QSize& size) {
  return size.isValid() && size.width() > 0 && size.height() > 0 &&
         static_cast<qint64>(size.width()) * size.height() <= kMaxImagePixels;
}

}  // namespace

std::optional<InspectedImage> inspectImage(
    const QByteArray& bytes,
    const QSize& thumbnail_box,
    const QSize& prepare_box,
    const std::function<void(const InspectedImage&)>& checked) {
  QByteArray data = bytes;  // shares the bytes; QBuffer needs a non-const array
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setDecideFormatFromContent(true);
  InspectedImage inspected;
  inspected.format = reader.format();
  if (inspected.format.isEmpty()) {
    platform::logLine("[Lumora]image data is not an image");
    return std::nullopt;
  }
  inspected.pixel_size = reader.size();
  if (!withinLimit(inspected.pixel_size)) {
    platform::logf("[Lumora]image size %dx%d refused", inspected.pixel_size.width(),
                   inspected.pixel_size.height());
    return std::nullopt;
  }
  if (inspected.format == "jpeg" && !jpegIsComplete(bytes)) {
    platform::logLine("[Lumora]image data is incomplete");
    return std::nullopt;
  }
  inspected.animated = reader.supportsAnimation() && reader.imageCount() != 1;
  inspected.display_size =
      resizedSizeWithMaxDimension(kMaxImageDimension, QSizeF(inspected.pixel_size), "").toSize();
  if (checked) {
    checked(inspected);
  }
  const bool prepare = prepare_box.isValid() && !inspected.animated;
  if (prepare) {
    inspected.prepared = readScaled(reader, inspected.pixel_size, prepare_box);
  } else {
    inspected.thumbnail = readScaled(reader, inspected.pixel_size, thumbnail_box);
  }
  if ((prepare ? inspected.prepared : inspected.thumbnail).isNull()) {
    platform::logf("[Lumora]image data does not decode: %s",
                   reader.errorString().toUtf8().constData());
    return std::nullopt;
  }
  if (inspected.animated) {
    // One frame only after all (a still WebP, or a GIF with a single frame).
    inspected.animated = reader.canRead();
  }
  return inspected;
}

QImage scaledThumbnail(const QImage& image, const QSize& box) {
  return image.scaled(fitting(image.size(), box), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage decodeImageFile(const QString& path, const QSize& box) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QSize full = reader.size();
  if (!withinLimit(full)) {
    return {};
  }
  return readScaled(reader, full, box);
}

}  // namespace lumora
