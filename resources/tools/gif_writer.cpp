/*
 * Builds an animated GIF in memory: a header with one fixed palette, a loop block when there are
 * several frames, then a control block, a descriptor and pixel data for each frame. Pixels are
 * matched to the palette one by one, packed as uncompressed LZW codes and cut into length-prefixed
 * blocks.
 */
#include "resources/tools/gif_writer.h"

#include <algorithm>
#include <cstdint>

namespace resources {
namespace {

// The last palette slot. The colour search stops before it, so an opaque pixel cannot turn
// transparent.
constexpr int kTransparentIndex = 255;

class GifStream {
 public:
  void byte(int value) { data_.append(static_cast<char>(value & 0xff)); }
  // GIF stores words low byte first: 300 is written as 0x2c 0x01.
  void word(int value) {
    byte(value);
    byte(value >> 8);
  }
  void text(const char* value) { data_.append(value); }
  QByteArray& data() { return data_; }

 private:
  QByteArray data_;
};

// Palette: 216 cube colours, 39 greys, then the transparent slot.
QList<QRgb> palette() {
  QList<QRgb> colours;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        colours.append(qRgb(r * 51, g * 51, b * 51));
      }
    }
  }
  // The cube leaves 39 free slots, filled with greys 6, 12 and so on up to 234; the cube already
  // holds black and white.
  for (int i = 0; colours.size() < kTransparentIndex; ++i) {
    const int level = 6 + i * 6;
    colours.append(qRgb(level, level, level));
  }
  colours.append(qRgb(0, 0, 0));
  return colours;
}

int nearestIndex(QRgb pixel, const QList<QRgb>& colours) {
  if (qAlpha(pixel) < 128) {
    return kTransparentIndex;
  }
  int best = 0;
  int best_distance = INT32_MAX;
  for (int i = 0; i < kTransparentIndex; ++i) {
    const int dr = qRed(pixel) - qRed(colours[i]);
    const int dg = qGreen(pixel) - qGreen(colours[i]);
    const int db = qBlue(pixel) - qBlue(colours[i]);
    const int distance = dr * dr + dg * dg + db * db;
    // On a tie the lower index stays, so grey 102, present in both cube and greys, maps to the
    // cube entry.
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
    }
  }
  return best;
}

// LZW without compression: 9-bit literal codes with a clear code often enough that the code
// table never grows past 9 bits. Every decoder reads it; the files are just larger.
QByteArray lzwLiterals(const QList<uint8_t>& indexes) {
  constexpr int kClear = 256;
  constexpr int kEnd = 257;
  // After a clear, 250 literals add at most 249 table entries, codes 258 to 506, short of the
  // point where codes widen to 10 bits.
  constexpr int kLiteralsPerClear = 250;
  QByteArray packed;
  uint32_t buffer = 0;
  int bits = 0;
  auto put = [&](int code) {
    // Codes are packed from the lowest bit up. The first clear code, 256, emits a zero byte and
    // leaves a single 1 bit for the next code.
    buffer |= static_cast<uint32_t>(code) << bits;
    bits += 9;
    while (bits >= 8) {
      packed.append(static_cast<char>(buffer & 0xff));
      buffer >>= 8;
      bits -= 8;
    }
  };
  for (qsizetype i = 0; i < indexes.size(); ++i) {
    if (i % kLiteralsPerClear == 0) {
      put(kClear);
    }
    put(indexes[i]);
  }
  put(kEnd);
  if (bits > 0) {
    packed.append(static_cast<char>(buffer & 0xff));
  }
  return packed;
}

}  // namespace

QByteArray encodeGif(const QList<QImage>& frames, int delay_ms) {
  if (frames.isEmpty()) {
    return {};
  }
  const QSize size = frames.first().size();
  const QList<QRgb> colours = palette();
  GifStream out;
  out.text("GIF89a");
  out.word(size.width());
  out.word(size.height());
  out.byte(0xf7);  // global table of 256 colours
  out.byte(0);
  out.byte(0);
  for (QRgb colour : colours) {
    out.byte(qRed(colour));
    out.byte(qGreen(colour));
    out.byte(qBlue(colour));
  }
  if (frames.size() > 1) {
    out.byte(0x21);
    out.byte(0xff);
    out.byte(11);
    out.text("NETSCAPE2.0");
    out.byte(3);
    out.byte(1);
    out.word(0);  // loop forever
    out.byte(0);
  }
  for (const QImage& frame : frames) {
    // ARGB32 undoes premultiplied alpha and gives the 32-bit pixels that the scan-line cast below
    // needs; scaling keeps the loops inside frames of another size.
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32).scaled(size);
    out.byte(0x21);
    out.byte(0xf9);
    out.byte(4);
    // Without the restore, the previous frame would show through this one's transparent pixels.
    out.byte(0x09);  // restore to background, transparent index present
    // 80 ms becomes 8 hundredths; 4 ms would round to 0 and is raised to 1.
    out.word(std::max(1, (delay_ms + 5) / 10));
    out.byte(kTransparentIndex);
    out.byte(0);
    out.byte(0x2c);
    out.word(0);
    out.word(0);
    out.word(size.width());
    out.word(size.height());
    out.byte(0);
    out.byte(8);  // minimum code size
    QList<uint8_t> indexes;
    indexes.reserve(static_cast<qsizetype>(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < size.width(); ++x) {
        indexes.append(static_cast<uint8_t>(nearestIndex(line[x], colours)));
      }
    }
    const QByteArray packed = lzwLiterals(indexes);
    for (qsizetype at = 0; at < packed.size(); at += 255) {
      const qsizetype n = std::min<qsizetype>(255, packed.size() - at);
      out.byte(static_cast<int>(n));
      out.data().append(packed.mid(at, n));
    }
    // An empty block ends the frame's data.
    out.byte(0);
  }
  out.byte(0x3b);
  return out.data();
}

}  // namespace resources
