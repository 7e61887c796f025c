/*
 * Turns requests and pictures into bytes and back. Each record is a run of fixed-size fields
 * followed by its text or its pixel rows, without separators, so encoder and reader must agree on
 * the order and type of each field. The readers work on a buffer that may end anywhere: they take
 * a record off its front only once it is whole, and leave the buffer as it was otherwise.
 */
#include "gesture_agent/overlay/note_text_wire.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gesture {
namespace {

// A note is a few words; its picture a line of them.
constexpr uint32_t kLongestText = 4096;
// With four bytes a pixel, these two limits keep a picture's pixels to 32 MiB.
constexpr uint32_t kWidestPicture = 8192;
constexpr uint32_t kHighestPicture = 1024;
constexpr double kLargestRatio = 16;
constexpr double kLargestSize = 100000;

// The type of `value` decides how many bytes go out, hence the casts of lengths to uint32_t at the
// calls.
template <typename T>
void append(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Reads the fixed-size fields at the front of `buffer` without taking them off.
class FieldReader {
 public:
  explicit FieldReader(std::string_view buffer) : buffer_(buffer) {}

  template <typename T>
  bool read(T& value) {
    if (buffer_.size() - at_ < sizeof(T)) {
      return false;
    }
    // Copied because a field may lie at an unaligned address: after a request with 6 bytes of text
    // the next one starts at byte 18.
    std::memcpy(&value, buffer_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return true;
  }
  size_t at() const { return at_; }
  size_t left() const { return buffer_.size() - at_; }

 private:
  std::string_view buffer_;
  size_t at_ = 0;
};

bool isRatio(double value) {
  return std::isfinite(value) && value > 0 && value <= kLargestRatio;
}

// Zero is allowed here, unlike for a ratio, because an empty text has no width.
bool isSize(double value) {
  return std::isfinite(value) && value >= 0 && value <= kLargestSize;
}

}  // namespace

std::string encodeNoteTextRequest(const NoteTextRequest& request) {
  std::string out;
  append(out, request.device_pixel_ratio);
  append(out, static_cast<uint32_t>(request.text.size()));
  out += request.text;
  return out;
}

std::string encodeNoteTextPicture(const NoteTextPicture& picture) {
  std::string out;
  const QImage& glyphs = picture.glyphs;
  append(out, static_cast<uint32_t>(glyphs.width()));
  append(out, static_cast<uint32_t>(glyphs.height()));
  // The reader checks the ratio even when no pixels follow, so a null image sends 1.
  append(out, glyphs.isNull() ? 1.0 : glyphs.devicePixelRatio());
  append(out, picture.text_size.width());
  append(out, picture.text_size.height());
  append(out, picture.box_width);
  for (int y = 0; y < glyphs.height(); ++y) {
    out.append(reinterpret_cast<const char*>(glyphs.constScanLine(y)),
               static_cast<size_t>(glyphs.width()) * 4);
  }
  return out;
}

WireRead readNoteTextRequest(std::string_view& buffer, NoteTextRequest& request) {
  FieldReader fields(buffer);
  double ratio = 0;
  uint32_t length = 0;
  if (!fields.read(ratio) || !fields.read(length)) {
    return WireRead::kIncomplete;
  }
  // Checked before waiting for the text; an absurd length would otherwise look like a record whose
  // rest is still to come.
  if (!isRatio(ratio) || length > kLongestText) {
    return WireRead::kInvalid;
  }
  if (fields.left() < length) {
    return WireRead::kIncomplete;
  }
  request.device_pixel_ratio = ratio;
  request.text.assign(buffer.substr(fields.at(), length));
  buffer.remove_prefix(fields.at() + length);
  return WireRead::kRecord;
}

WireRead readNoteTextPicture(std::string_view& buffer, NoteTextPicture& picture) {
  FieldReader fields(buffer);
  uint32_t width = 0;
  uint32_t height = 0;
  double ratio = 0;
  double text_width = 0;
  double text_height = 0;
  double box_width = 0;
  if (!fields.read(width) || !fields.read(height) || !fields.read(ratio) ||
      !fields.read(text_width) || !fields.read(text_height) || !fields.read(box_width)) {
    return WireRead::kIncomplete;
  }
  if (width > kWidestPicture || height > kHighestPicture || !isRatio(ratio) ||
      !isSize(text_width) || !isSize(text_height) || !isSize(box_width)) {
    return WireRead::kInvalid;
  }
  // The limits above have passed, so neither this product nor the conversions to int below can
  // overflow.
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  if (fields.left() < row_bytes * height) {
    return WireRead::kIncomplete;
  }
  // The caller may reuse `picture`; without this, glyphs of an earlier record would remain when
  // this one has none.
  picture = NoteTextPicture{};
  if (width > 0 && height > 0) {
    picture.glyphs = QImage(static_cast<int>(width), static_cast<int>(height),
                            QImage::Format_ARGB32_Premultiplied);
    picture.glyphs.setDevicePixelRatio(ratio);
    for (uint32_t y = 0; y < height; ++y) {
      std::memcpy(picture.glyphs.scanLine(static_cast<int>(y)),
                  buffer.data() + fields.at() + y * row_bytes, row_bytes);
    }
  }
  picture.text_size = {text_width, text_height};
  picture.box_width = box_width;
  buffer.remove_prefix(fields.at() + row_bytes * height);
  return WireRead::kRecord;
}

}  // namespace gesture
