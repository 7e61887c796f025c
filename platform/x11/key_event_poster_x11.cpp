/*
 * Turns a keysym and a modifier mask into fake key events on an X connection of its own. Each post
 * looks up the key codes afresh, presses the modifiers, taps the key, releases the modifiers and
 * flushes. The connection stays open until destruction; a failed opening is remembered, so later
 * posts return without another try or log line.
 */
#include "platform/x11/key_event_poster_x11.h"

#include <X11/X.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

#include "platform/base/log.h"

namespace platform {

// These values go to Xlib unconverted, so a mismatch must stop the build.
static_assert(keys::kTab == XK_Tab && keys::kHome == XK_Home && keys::kLeft == XK_Left &&
              keys::kUp == XK_Up && keys::kRight == XK_Right && keys::kDown == XK_Down &&
              keys::kPageUp == XK_Page_Up && keys::kPageDown == XK_Page_Down &&
              keys::kEnd == XK_End && keys::kR == XK_r && keys::kT == XK_t && keys::kW == XK_w);
static_assert(keys::kShiftMask == ShiftMask && keys::kControlMask == ControlMask &&
              keys::kAltMask == Mod1Mask && keys::kSuperMask == Mod4Mask);

namespace {

// A key code that produces each modifier bit set in `mask`, per the server's modifier map.
std::vector<KeyCode> modifierKeys(Display* display, uint32_t mask) {
  std::vector<KeyCode> codes;
  XModifierKeymap* map = XGetModifierMapping(display);
  if (!map) {
    return codes;
  }
  // Rows follow the mask bits: for ControlMask (bit 2) with max_keypermod 4, entries 8 to 11 are
  // searched.
  for (int modifier = 0; modifier < 8; ++modifier) {
    if (!(mask & (1u << modifier))) {
      continue;
    }
    for (int k = 0; k < map->max_keypermod; ++k) {
      const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
      // Zero marks an empty slot; one key per modifier is enough to set its bit.
      if (code != 0) {
        codes.push_back(code);
        break;
      }
    }
  }
  XFreeModifiermap(map);
  return codes;
}

}  // namespace

std::unique_ptr<KeyEventPoster> KeyEventPoster::create() {
  return std::make_unique<KeyEventPosterX11>();
}

KeyEventPosterX11::~KeyEventPosterX11() {
  if (display_) {
    XCloseDisplay(display_);
  }
}

bool KeyEventPosterX11::ensureDisplay() {
  if (display_ || unavailable_) {
    return display_ != nullptr;
  }
  display_ = XOpenDisplay(nullptr);
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  // Without XTest the connection is dropped, so a non-null display_ means fake input is available.
  if (display_ && !XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) {
    XCloseDisplay(display_);
    display_ = nullptr;
  }
  if (!display_) {
    unavailable_ = true;
    logf("[keys] no X display with the XTest extension; shortcuts are not posted");
  }
  return display_ != nullptr;
}

void KeyEventPosterX11::postKey(uint32_t keysym, uint32_t modifier_mask) {
  if (!ensureDisplay()) {
    return;
  }
  const KeyCode key = XKeysymToKeycode(display_, keysym);
  // Checked before any modifier goes down, so returning here leaves no key held.
  if (key == 0) {
    logf("[keys] keysym 0x%x has no key on this keyboard; shortcut not posted", keysym);
    return;
  }
  const std::vector<KeyCode> modifiers = modifierKeys(display_, modifier_mask);
  for (KeyCode code : modifiers) {
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
  }
  XTestFakeKeyEvent(display_, key, True, CurrentTime);
  XTestFakeKeyEvent(display_, key, False, CurrentTime);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
    XTestFakeKeyEvent(display_, *it, False, CurrentTime);
  }
  // Xlib buffers requests; without this the events could sit unsent until the next post.
  XFlush(display_);
}

}  // namespace platform
