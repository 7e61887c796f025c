#pragma once

#include "platform/x11/key_event_poster.h"

struct _XDisplay;

namespace platform {

// KeyEventPoster over the XTest extension: fake key presses enter the X server's input stream as
// if typed, so the focused window gets them with the modifier state they imply. Opens its own
// display connection on first use.
class KeyEventPosterX11 : public KeyEventPoster {
 public:
  KeyEventPosterX11() = default;
  ~KeyEventPosterX11() override;
  KeyEventPosterX11(const KeyEventPosterX11&) = delete;
  KeyEventPosterX11& operator=(const KeyEventPosterX11&) = delete;

  // KeyEventPoster:
  void postKey(uint32_t keysym, uint32_t modifier_mask) override;

 private:
  bool ensureDisplay();

  _XDisplay* display_ = nullptr;
  bool unavailable_ = false;
};

}  // namespace platform
