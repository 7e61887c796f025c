#pragma once

#include <QImage>
#include <QSizeF>

#include <functional>
#include <string>
#include <vector>

namespace gesture {

// A note's text drawn once: white glyphs on transparent pixels at the note's text size, the size
// of its text in points and the width the note box gives it (its advance at the box's measuring
// size, in points).
struct NoteTextPicture {
  QImage glyphs;  // device pixels, with the screen's device pixel ratio
  QSizeF text_size;
  double box_width = 0;
};

// Where the overlay gets the pictures of its note texts. Main thread.
class NoteTextSource {
 public:
  virtual ~NoteTextSource() = default;

  // The picture of `text` for a screen of `device_pixel_ratio`; null while it is still being
  // made, and the ready observer runs once it is.
  virtual const NoteTextPicture* find(const std::string& text, double device_pixel_ratio) = 0;
  // Makes the pictures of `texts` ahead of their first use.
  virtual void prepare(const std::vector<std::string>& texts, double device_pixel_ratio) = 0;

  void setReadyObserver(std::function<void()> ready) { ready_ = std::move(ready); }

 protected:
  void tellReady() const {
    if (ready_) {
      ready_();
    }
  }

 private:
  std::function<void()> ready_;
};

}  // namespace gesture
