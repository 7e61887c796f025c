#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

namespace lumora {

// Pictures with more pixels than this are refused before any decoding: a small file can declare
// a huge canvas (a decompression bomb).
inline constexpr qint64 kMaxImagePixels = 8192LL * 8192LL;

// What a fetched body holds when it is a picture the viewer can show.
struct InspectedImage {
  QByteArray format;
  QSize pixel_size;
  bool animated = false;
  QImage thumbnail;  // decoded small, which also proves the data decodes
  QImage prepared;   // decoded at the size it will be shown, when that was asked for
};

// Checks a fetched body on the loader's thread: a known image format, a sane size, complete data.
// None (logged with the reason) for anything else: an error page, a truncated file, a bomb.
// With a valid `prepare_box` the picture is also decoded to fit it (the thumbnail is then made
// from that decoding), so that the window need not decode it again.
std::optional<InspectedImage> inspectImage(const QByteArray& bytes,
                                           const QSize& thumbnail_box,
                                           const QSize& prepare_box = QSize());

// Decodes `path` scaled to fit `box` (never enlarged): formats that can scale while decoding
// (JPEG) never hold the full picture in memory. Null on failure.
QImage decodeImageFile(const QString& path, const QSize& box);

}  // namespace lumora
