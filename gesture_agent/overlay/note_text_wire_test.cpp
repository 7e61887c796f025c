/*
 * Checks the wire format from both ends: records written by the encoders come back equal and in
 * order, records cut at any length are reported as incomplete, and impossible field values are
 * refused. Pictures to be refused are built by hand from PictureHeader.
 */
#include "gesture_agent/overlay/note_text_wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace gesture {
namespace {

// The six pixels all differ, so swapped rows or columns would show. Encoded, the picture takes 64
// bytes: a header of 40 and two rows of 12. Its sizes are exact in binary and can be compared for
// equality.
NoteTextPicture samplePicture() {
  NoteTextPicture picture;
  picture.glyphs = QImage(3, 2, QImage::Format_ARGB32_Premultiplied);
  picture.glyphs.setDevicePixelRatio(2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      picture.glyphs.setPixel(x, y, qRgba(x * 80, y * 100, 255, 255));
    }
  }
  picture.text_size = {1.5, 1};
  picture.box_width = 7.25;
  return picture;
}

TEST(NoteTextWireTest, RecordsComeBackAsTheyWentAndOneAtATime) {
  const std::string bytes = encodeNoteTextRequest({"后退", 2}) + encodeNoteTextRequest({"", 1});
  std::string_view unread(bytes);
  NoteTextRequest request;
  ASSERT_EQ(readNoteTextRequest(unread, request), WireRead::kRecord);
  EXPECT_EQ(request.text, "后退");
  EXPECT_EQ(request.device_pixel_ratio, 2);
  ASSERT_EQ(readNoteTextRequest(unread, request), WireRead::kRecord);
  EXPECT_EQ(request.text, "");
  // Both records are used up; an empty buffer counts as incomplete, which is how a reading loop
  // sees the end.
  EXPECT_EQ(readNoteTextRequest(unread, request), WireRead::kIncomplete);

  const NoteTextPicture sent = samplePicture();
  NoteTextPicture empty;  // the picture of an empty text
  empty.text_size = {0, 0};
  const std::string picture_bytes = encodeNoteTextPicture(sent) + encodeNoteTextPicture(empty);
  std::string_view pictures(picture_bytes);
  NoteTextPicture got;
  ASSERT_EQ(readNoteTextPicture(pictures, got), WireRead::kRecord);
  EXPECT_EQ(got.glyphs, sent.glyphs);
  EXPECT_EQ(got.glyphs.devicePixelRatio(), 2);
  EXPECT_EQ(got.text_size, sent.text_size);
  EXPECT_EQ(got.box_width, sent.box_width);
  ASSERT_EQ(readNoteTextPicture(pictures, got), WireRead::kRecord);
  // `got` still held the first picture's image before this read, so this also shows that the
  // reader resets it.
  EXPECT_TRUE(got.glyphs.isNull());
  EXPECT_TRUE(pictures.empty());
}

TEST(NoteTextWireTest, CutRecordsWaitForTheirRest) {
  const std::string request = encodeNoteTextRequest({"后退", 1});
  const std::string picture = encodeNoteTextPicture(samplePicture());
  // Covers cuts inside the ratio, inside the length, right after the 12 bytes of fields and inside
  // the text.
  for (size_t length = 0; length < request.size(); ++length) {
    std::string_view unread(request.data(), length);
    NoteTextRequest read;
    EXPECT_EQ(readNoteTextRequest(unread, read), WireRead::kIncomplete) << length;
    // The buffer must stay whole, since the caller reads the same bytes again once more have
    // arrived.
    EXPECT_EQ(unread.size(), length);
  }
  for (size_t length = 0; length < picture.size(); ++length) {
    std::string_view unread(picture.data(), length);
    NoteTextPicture read;
    EXPECT_EQ(readNoteTextPicture(unread, read), WireRead::kIncomplete) << length;
    EXPECT_EQ(unread.size(), length);
  }
}

// The fields of a picture's header, in their order on the wire; the pixels are never reached.
struct PictureHeader {
  // The defaults pass the reader's checks, so a case that changes one field is refused for that
  // field alone.
  uint32_t width = 3;
  uint32_t height = 2;
  double ratio = 1;
  double text_width = 3;
  double text_height = 2;
  double box_width = 3;

  std::string bytes() const {
    std::string out;
    const auto add = [&](const auto& value) {
      out.append(reinterpret_cast<const char*>(&value), sizeof(value));
    };
    // Must follow the order in which encodeNoteTextPicture() appends its fields.
    add(width);
    add(height);
    add(ratio);
    add(text_width);
    add(text_height);
    add(box_width);
    return out;
  }
};

TEST(NoteTextWireTest, BytesThatCannotBeARecordAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    PictureHeader header;
  };
  const Case cases[] = {
      {"huge width", {.width = 1u << 30}},
      {"huge height", {.height = 1u << 20}},
      {"ratio of zero", {.ratio = 0}},
      {"ratio that is no number", {.ratio = nan}},
      {"negative text width", {.text_width = -1}},
      {"endless box", {.box_width = std::numeric_limits<double>::infinity()}},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.header.bytes();
    std::string_view unread(bytes);
    NoteTextPicture picture;
    // No pixels follow the header, so a reader that looked at the missing bytes before the values
    // would answer kIncomplete here.
    EXPECT_EQ(readNoteTextPicture(unread, picture), WireRead::kInvalid) << c.name;
  }
  std::string request;
  const double ratio = 1;
  // Announces 2147483648 bytes of text and supplies none; the length has to be refused at once
  // instead of waited for.
  const uint32_t length = 1u << 31;
  request.append(reinterpret_cast<const char*>(&ratio), sizeof(ratio));
  request.append(reinterpret_cast<const char*>(&length), sizeof(length));
  std::string_view unread(request);
  NoteTextRequest read;
  EXPECT_EQ(readNoteTextRequest(unread, read), WireRead::kInvalid);
}

}  // namespace
}  // namespace gesture
