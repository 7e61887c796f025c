/*
 * Paints a clickable tile with a picture and a centred title on a fill that follows the pointer
 * state. The constructor fixes the tile's size and hands the title to the base button; each paint
 * works out the layout again from the current bounds.
 */
#include "trellis/dialogs/bookmark/bookmark_import_button.h"

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/pointer_state.h"

namespace trellis {
namespace {

constexpr double kRadius = 4;
// Serves as the left margin and in the vertical offset: for a tile of height h the picture's y is
// h - 24 - 60 = h - 84.
constexpr double kImageInset = 24;
constexpr double kImageSide = 60;
constexpr double kTitleTop = 100;
constexpr int kTitleFontSize = 14;
const QColor kHoverFill(238, 238, 238);
const QColor kPressedFill(218, 218, 218);
const QColor kTitleColor(63, 63, 68);

}  // namespace

BookmarkImportButton::BookmarkImportButton(const QPointF& origin,
                                           const QImage& image,
                                           const QString& title,
                                           QWidget* parent)
    : PushButton(QRectF(origin, QSizeF(kWidth, kHeight)), parent), image_(image) {
  setTitle(title);
  setBordered(false);
}

void BookmarkImportButton::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  const double h = bounds().height();
  QColor fill = Qt::white;
  if (mouseState() == PointerState::kHover) {
    fill = kHoverFill;
  } else if (mouseState() == PointerState::kPressed) {
    fill = kPressedFill;
  }
  canvas.fillRoundedRect(bounds().adjusted(1, 1, -1, -1), kRadius, fill);
  // Measured from the top of the tile.
  if (!image_.isNull()) {
    canvas.drawImageInRect(
        image_, QRectF(kImageInset, h - kImageInset - kImageSide, kImageSide, kImageSide));
  }
  const QSizeF text = getTextSize(title().toStdString(), kTitleFontSize);
  // The text starts at the left of its box, so x comes from the measured width alone: 60 wide in a
  // tile of 120 gives x = 30. The extra 10 only leaves room on the right and does not shift the
  // title.
  canvas.drawText(title(),
                  QRectF((bounds().width() - text.width()) / 2, h - kTitleTop - text.height(),
                         text.width() + 10, text.height()),
                  ui::systemFont(kTitleFontSize), kTitleColor, Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace trellis
