#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "gesture_agent/overlay/note_text_source.h"

namespace gesture {

// The bytes between the agent and its note text helper, both on one machine (native byte order).
// A request is a text with the device pixel ratio to draw it for; an answer is its picture.
struct NoteTextRequest {
  std::string text;
  double device_pixel_ratio = 1;
};

std::string encodeNoteTextRequest(const NoteTextRequest& request);
std::string encodeNoteTextPicture(const NoteTextPicture& picture);

// What reading one record from the front of a buffer came to.
enum class WireRead {
  kRecord,      // one record was read and taken off the buffer
  kIncomplete,  // the buffer holds only part of a record (or nothing)
  kInvalid,     // the bytes cannot be a record: sizes out of range, a ratio that is no ratio
};

WireRead readNoteTextRequest(std::string_view& buffer, NoteTextRequest& request);
WireRead readNoteTextPicture(std::string_view& buffer, NoteTextPicture& picture);

}  // namespace gesture
