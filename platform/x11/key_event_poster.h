#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// The platform's names of keys and modifiers: X11 keysyms (keysymdef.h) and X11 modifier masks
// (X.h). Written out here so that system code does not include X11 headers, whose macros clash
// with Qt's names; key_event_poster_x11.cpp checks them against the real headers.
namespace keys {
inline constexpr uint32_t kTab = 0xff09;
inline constexpr uint32_t kHome = 0xff50;
inline constexpr uint32_t kLeft = 0xff51;
inline constexpr uint32_t kUp = 0xff52;
inline constexpr uint32_t kRight = 0xff53;
inline constexpr uint32_t kDown = 0xff54;
inline constexpr uint32_t kPageUp = 0xff55;
inline constexpr uint32_t kPageDown = 0xff56;
inline constexpr uint32_t kEnd = 0xff57;
inline constexpr uint32_t kR = 0x0072;
inline constexpr uint32_t kT = 0x0074;
inline constexpr uint32_t kW = 0x0077;

inline constexpr uint32_t kShiftMask = 1u << 0;
inline constexpr uint32_t kControlMask = 1u << 2;
inline constexpr uint32_t kAltMask = 1u << 3;    // Mod1
inline constexpr uint32_t kSuperMask = 1u << 6;  // Mod4
}  // namespace keys

// Posts keyboard shortcuts into the desktop's input stream, where the focused window receives
// them as if typed. Main thread.
class KeyEventPoster {
 public:
  virtual ~KeyEventPoster() = default;

  // Presses the modifiers named by `modifier_mask`, presses and releases `keysym`, then releases
  // the modifiers. Logs and posts nothing when the key or the display is unavailable.
  virtual void postKey(uint32_t keysym, uint32_t modifier_mask) = 0;

  // The poster of this desktop (XTest on X11).
  static std::unique_ptr<KeyEventPoster> create();
};

}  // namespace platform
