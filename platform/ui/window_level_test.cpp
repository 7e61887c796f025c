/*
 * Checks on real widgets how levels turn into window flags and how they are read back. The table
 * covers both sides of the on-top and shielding thresholds, and the other tests cover lookup
 * through a child and level changes on a visible window.
 */
#include "platform/ui/window_level.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace ui {
namespace {

TEST(WindowLevelTest, LevelsMapOntoStackingHints) {
  struct Case {
    int level;
    bool on_top;
    bool passes_input;
  };
  for (const Case& c :
       {Case{kNormalWindowLevel, false, false}, Case{kFloatingWindowLevel, true, false},
        Case{kMenuWindowLevel, true, false}, Case{kPopUpMenuWindowLevel, true, false},
        Case{kShieldingWindowLevel, true, true}}) {
    QWidget window;
    setWindowLevel(&window, c.level);
    EXPECT_EQ(windowLevel(&window), c.level);
    EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.on_top) << c.level;
    EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowTransparentForInput), c.passes_input)
        << c.level;
  }
}

TEST(WindowLevelTest, AWidgetHasTheLevelOfItsWindow) {
  QWidget window;
  QWidget child(&window);
  EXPECT_EQ(windowLevel(&child), kNormalWindowLevel);
  EXPECT_EQ(windowLevel(nullptr), kNormalWindowLevel);
  // The child stores no level of its own, so a change on its window shows through it at once.
  setWindowLevel(&window, kMenuWindowLevel);
  EXPECT_EQ(windowLevel(&child), kMenuWindowLevel);
}

TEST(WindowLevelTest, ChangingTheLevelKeepsAShownWindowShown) {
  QWidget window;
  window.show();
  setWindowLevel(&window, kFloatingWindowLevel);
  EXPECT_TRUE(window.isVisible());
  // Returning to normal changes the flags a second time, so the window must survive being hidden
  // both when the on-top hint is added and when it is removed.
  setWindowLevel(&window, kNormalWindowLevel);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace ui
