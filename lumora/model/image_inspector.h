#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

namespace lumora {

// Pictures with more pixels than this are refused before any decoding: a small file can declare
// a huge canvas (a decompression bomb).
inline constexpr qint64 kMaxImagePixels = 8192LL * 8192LL;

// What a fetched body holds when it is a picture the viewer can show.
struct InspectedImage {
  QByteArray format;
  QSize pixel_size;
  QSize display_size;  // pixel_size within the viewer's cap on either side
  bool animated = false;
  QImage thumbnail;  // decoded small, which also proves the data decodes; none with `prepared`
  QImage prepared;   // decoded at the size it will be shown, when that was asked for
};

// Checks a fetched body on the loader's thread: a known image format, a sane size, complete data.
// None (logged with the reason) for anything else: an error page, a truncated file, a bomb.
// `checked`, when given, hears of the picture as soon as the checks have passed, before the
// decoding. With a valid `prepare_box` the picture is decoded to fit it instead of the
// thumbnail, so that the window need not decode it again (scaledThumbnail makes the thumbnail
// from it afterwards).
std::optional<InspectedImage> inspectImage(
    const QByteArray& bytes,
    const QSize& thumbnail_box,
    const QSize& prepare_box = QSize(),
    const std::function<void(const InspectedImage&)>& checked = {});

// `image` scaled smoothly to fit `box`.
QImage scaledThumbnail(const QImage& image, const QSize& box);

// Decodes `path` scaled to fit `box` (never enlarged): formats that can scale while decoding
// (JPEG) never hold the full picture in memory. Null on failure.
QImage decodeImageFile(const QString& path, const QSize& box);

}  // namespace lumora
