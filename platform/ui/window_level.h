#pragma once

class QWidget;

namespace ui {

// Window levels of the system: windows of a higher level stay above those of a lower one.
inline constexpr int kNormalWindowLevel = 0;
inline constexpr int kFloatingWindowLevel = 3;
inline constexpr int kMenuWindowLevel = 23;
inline constexpr int kNotificationWindowLevel = 23;
inline constexpr int kPopUpMenuWindowLevel = 101;
// Above every ordinary window, menu and panel; the gesture trail overlay lives here.
inline constexpr int kShieldingWindowLevel = 2147483628;

// Gives the top-level `window` a level. On the window system, any level above normal keeps the
// window above ordinary ones; the shielding level also passes input through and bypasses the
// window manager. Among windows above normal, orderFront keeps higher levels on top.
void setWindowLevel(QWidget* window, int level);
// The level of the top-level window of `widget`; normal for none.
int windowLevel(const QWidget* widget);

// Shows `window`, raises it and then every visible window of a higher level, so that a window
// never covers one of a higher level. With `make_key` the window also takes the focus.
void orderFront(QWidget* window, bool make_key);

}  // namespace ui
