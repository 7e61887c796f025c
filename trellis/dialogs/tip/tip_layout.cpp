#include "trellis/dialogs/tip/tip_layout.h"

#include <algorithm>

namespace trellis {
namespace {

const QSizeF kStripSize(280, 36);
constexpr double kPadding = 96;
// Room the label frame leaves after its text.
constexpr double kLabelSlack = 10;
constexpr double kLabelYUnderIcon = 20;
// The icon sits this much above the window's vertical centre, doubled.
constexpr double kIconLift = 40;
// Least room between a message of several lines and the icon above it.
constexpr double kIconGap = 4;

}  // namespace

TipLayout TipLayout::forKind(int64_t kind, const QSizeF& text) {
  TipLayout layout;
  layout.shows_icon = kind != 0;
  if (!layout.shows_icon) {
    layout.window = kStripSize;
  } else {
    layout.window = QSizeF(text.width() + kPadding, std::max(text.height(), kIconSide) + kPadding);
  }
  const double w = layout.window.width();
  const double h = layout.window.height();
  const double label_x = std::max((w - text.width()) / 2, 0.0);
  const double label_y = layout.shows_icon ? kLabelYUnderIcon : (h - text.height()) / 2;
  layout.label = QRectF(label_x, label_y, text.width() + kLabelSlack, text.height());
  if (layout.shows_icon) {
    // Above the centre, and above a message tall enough to reach it.
    const double icon_y =
        std::max((h - kIconSide + kIconLift) / 2, label_y + text.height() + kIconGap);
    layout.icon = QRectF((w - kIconSide) / 2, icon_y, kIconSide, kIconSide);
  }
  return layout;
}

}  // namespace trellis
