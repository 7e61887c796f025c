/*
 * Draws a note text into a transparent image with the desktop's general font and caches the result
 * by text and device pixel ratio. paint() does the drawing and keeps no state, which lets the
 * helper process call it directly; find() and prepare() put the cache in front of it.
 */
#include "gesture_agent/overlay/note_text_painter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace gesture {
namespace {

constexpr double kNoteTextSize = 18;
constexpr double kNoteMeasureSize = 21;
// Rules name a few notes; a list that keeps changing them must not grow the cache for ever.
constexpr size_t kMostPictures = 256;

// The system font at `size` points (the desktop's points are logical pixels).
QFont systemFont(double size) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(static_cast<int>(size));
  return font;
}

}  // namespace

NoteTextPicture NoteTextPainter::paint(const std::string& text, double device_pixel_ratio) {
  const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = systemFont(kNoteTextSize);
  const QFontMetricsF metrics(font);
  NoteTextPicture picture;
  picture.text_size = {
      metrics.horizontalAdvance(line),
      metrics.boundingRect(QRectF(0, 0, 1000, 1000), Qt::TextWordWrap, line).height()};
  picture.box_width = QFontMetricsF(systemFont(kNoteMeasureSize)).horizontalAdvance(line);
  // Rounded up so that a fraction of a pixel is not cut off: 40.3 by 22 at a ratio of 1.5 gives 61
  // by 33 pixels.
  const QSize pixels(static_cast<int>(std::ceil(picture.text_size.width() * device_pixel_ratio)),
                     static_cast<int>(std::ceil(picture.text_size.height() * device_pixel_ratio)));
  // An empty text has no width and so no image to paint on; its picture keeps null glyphs along
  // with the measured sizes.
  if (pixels.isEmpty()) {
    return picture;
  }
  picture.glyphs = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  // Set before the painter is opened, so that it draws in logical units and the font comes out
  // scaled to the screen.
  picture.glyphs.setDevicePixelRatio(device_pixel_ratio);
  picture.glyphs.fill(Qt::transparent);
  QPainter painter(&picture.glyphs);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(QPointF(0, 0), picture.text_size),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
  return picture;
}

const NoteTextPicture* NoteTextPainter::find(const std::string& text, double device_pixel_ratio) {
  const auto key = std::make_pair(text, device_pixel_ratio);
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    // A full cache is dropped whole: a new text after 256 pictures leaves just one. Pointers
    // returned earlier are then invalid, so callers should not keep them across calls.
    if (pictures_.size() >= kMostPictures) {
      pictures_.clear();
    }
    found = pictures_.emplace(key, paint(text, device_pixel_ratio)).first;
  }
  return &found->second;
}

void NoteTextPainter::prepare(const std::vector<std::string>& texts, double device_pixel_ratio) {
  for (const std::string& text : texts) {
    find(text, device_pixel_ratio);
  }
}

}  // namespace gesture
