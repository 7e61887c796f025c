/*
 * Paints a menu row in up to three parts, tick, title and shortcut, with the texts sharing one
 * font and colour. The hot look follows the pointer state kept by the base class, while the item
 * state decides about the tick alone.
 */
#include "trellis/ui/widgets/popup_menu_item.h"

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"

namespace trellis {

PopupMenuItem::PopupMenuItem(int32_t state,
                             const QString& title,
                             const QString& key_equivalent,
                             QWidget* parent)
    : CustomMenuItem(title, parent), itemState_(state), keyEquivalent_(key_equivalent) {}

// Starts in item state 0, so without a tick.
PopupMenuItem::PopupMenuItem(const QString& title, const QString& key_equivalent, QWidget* parent)
    : PopupMenuItem(0, title, key_equivalent, parent) {}

void PopupMenuItem::setItemState(int32_t state) {
  itemState_ = state;
  update();
}

void PopupMenuItem::drawContent(ui::Canvas& canvas) {
  const bool hot = PointerState::isHotState(mouseState());
  if (itemState_ == 1) {
    const QImage tick = getImage(hot ? "hook_white.png" : "hook.png");
    // An image that can't be loaded leaves the tick out; the texts keep their places.
    if (!tick.isNull()) {
      canvas.drawImage(tick,
                       QPointF(kTickX, (height() - ui::Canvas::imageSize(tick).height()) / 2));
    }
  }
  const QFont font = ui::systemFont(titleFontSize());
  if (!title().isEmpty()) {
    // The clamp keeps the width from going negative: a row 25 wide gives 0 instead of -5.
    canvas.drawText(title(), QRectF(kTitleX, 0, std::max(0.0, width() - kTitleX), height()), font,
                    contentColor(), Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (!keyEquivalent_.isEmpty()) {
    canvas.drawText(keyEquivalent_,
                    QRectF(0, 0, std::max(0.0, width() - kKeyRightMargin), height()), font,
                    contentColor(), Qt::AlignRight | Qt::AlignVCenter);
  }
}

}  // namespace trellis
