#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gesture_agent/overlay/note_text_source.h"

namespace gesture {

// Draws note texts with the desktop's fonts in this process, each once.
class NoteTextPainter : public NoteTextSource {
 public:
  // The system font at 18 points for the glyphs, its width at 21 points for the box.
  static NoteTextPicture paint(const std::string& text, double device_pixel_ratio);

  // NoteTextSource:
  const NoteTextPicture* find(const std::string& text, double device_pixel_ratio) override;
  void prepare(const std::vector<std::string>& texts, double device_pixel_ratio) override;

 private:
  std::map<std::pair<std::string, double>, NoteTextPicture> pictures_;
};

}  // namespace gesture
