#include "trellis/dialogs/tip/tip_layout.h"

#include <gtest/gtest.h>

#include "platform/ui/test_support/qt_printers.h"

namespace trellis {
namespace {

TEST(TipLayoutTest, SizesAndFramesFollowTheKindAndTheText) {
  struct Case {
    int64_t kind;
    QSizeF text;
    TipLayout expected;
  };
  const Case cases[] = {
      {1, {120, 20}, {{216, 146}, {48, 20, 130, 20}, true, {83, 68, 50, 50}}},
      {2, {300, 60}, {{396, 156}, {48, 20, 310, 60}, true, {173, 84, 50, 50}}},
      {3, {0, 0}, {{96, 146}, {48, 20, 10, 0}, true, {23, 68, 50, 50}}},
      // Three lines reach past the centre: the icon stays clear above them.
      {1, {280, 57}, {{376, 153}, {48, 20, 290, 57}, true, {163, 81, 50, 50}}},
      {-4, {120, 20}, {{216, 146}, {48, 20, 130, 20}, true, {83, 68, 50, 50}}},
      {0, {100, 17}, {{280, 36}, {90, 9.5, 110, 17}, false, {}}},
      // Wider than the strip: from x 0, cut by the window's edges.
      {0, {300, 34}, {{280, 36}, {0, 1, 310, 34}, false, {}}},
      {0, {0, 0}, {{280, 36}, {140, 18, 10, 0}, false, {}}},
  };
  for (const Case& c : cases) {
    const TipLayout layout = TipLayout::forKind(c.kind, c.text);
    EXPECT_EQ(layout.window, c.expected.window) << c.kind;
    EXPECT_EQ(layout.label, c.expected.label) << c.kind;
    EXPECT_EQ(layout.shows_icon, c.expected.shows_icon) << c.kind;
    if (layout.shows_icon) {
      EXPECT_EQ(layout.icon, c.expected.icon) << c.kind;
    }
  }
}

}  // namespace
}  // namespace trellis
