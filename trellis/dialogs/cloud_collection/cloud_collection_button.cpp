/*
 * Paints one clickable row from a picture, a count and a title, all in a single paint pass. The
 * count is the one value that changes after construction; setting it schedules a repaint, and the
 * paint code then derives the badge's text and width from it. The two badge helpers are static and
 * depend on the count alone, so they can be checked without a widget.
 */
#include "trellis/dialogs/cloud_collection/cloud_collection_button.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"

namespace trellis {
namespace {

constexpr double kImageX = 20;
constexpr double kTitleX = 70;
constexpr double kBadgeHeight = 20;
constexpr double kBadgeRadius = 10;
// The badge text sits at the corner of the badge's rounded rectangle inset by the corner's
// straight-line offset, 10 − 10 / √2 rounded the platform's way.
constexpr double kBadgeTextInset = 5.8578643798828125;
constexpr int kMaxBadgeCount = 99;
const QColor kHoverColor(35, 36, 40, static_cast<int>(0.1 * 255 + 0.5));
const QColor kBadgeColor = QColor::fromRgbF(0.914f, 0.298f, 0.243f);
const QColor kTitleColor(63, 63, 68);

}  // namespace

CloudCollectionButton::CloudCollectionButton(const QRectF& frame,
                                             const std::string& image_name,
                                             const QString& title,
                                             QWidget* parent)
    : PushButton(frame, parent), imageName_(image_name) {
  setTitle(title);
  setBordered(false);
}

void CloudCollectionButton::setCount(int32_t count) {
  count_ = count;
  update();
}

// Large counts are capped without a plus sign: 120 becomes "99".
QString CloudCollectionButton::badgeText(int32_t count) {
  if (count == 0) {
    return {};
  }
  return QString::number(std::min(count, kMaxBadgeCount));
}

// With a height of 20 and a radius of 10, width 20 gives a circle for 9, while 10 gets a pill 30
// wide.
double CloudCollectionButton::badgeWidth(int32_t count) {
  return count > 9 ? 30 : 20;
}

void CloudCollectionButton::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  const double h = height();
  canvas.fillRect(bounds(), Qt::white);
  if (buttonState() == 1) {
    // The hover colour is translucent (alpha 26 of 255), so it needs the white fill beneath it.
    canvas.fillRect(bounds(), kHoverColor);
  }

  const QImage image = getImage(imageName_);
  // The badge is placed from the picture's size, so without a picture it is left out too; the
  // title is still drawn.
  if (!image.isNull()) {
    const QSizeF size = ui::Canvas::imageSize(image);
    canvas.drawImage(image, QPointF(kImageX, (h - size.height()) / 2));
    if (count_ != 0) {
      // For a picture 40 wide the badge starts at 20 + 20 + 6 = 46 and spans h - 22 to h - 2.
      const QPointF badge_point(kImageX + size.width() / 2 + 6, h - 2);
      const QRectF badge(badge_point.x(), badge_point.y() - kBadgeHeight, badgeWidth(count_),
                         kBadgeHeight);
      canvas.fillRoundedRect(badge, kBadgeRadius, kBadgeColor);
      canvas.strokeRoundedRect(badge, kBadgeRadius, Qt::white, 2);
      const QString text = badgeText(count_);
      const QFont font = ui::systemFont(12);
      // The size measured here must match the font's 12, or the text rectangle would not fit.
      const QSizeF text_size = getTextSize(text.toStdString(), 12);
      const double shift = count_ > 9 ? 2 : 1;
      canvas.drawText(text,
                      QRectF(badge.x() + kBadgeTextInset + shift, badge.y() + kBadgeTextInset - 2,
                             text_size.width(), text_size.height()),
                      font, Qt::white, Qt::AlignLeft | Qt::AlignTop);
    }
  }

  if (!title().isEmpty()) {
    const QSizeF text_size = getTextSize(title().toStdString(), 14);
    canvas.drawText(
        title(),
        QRectF(kTitleX, (h - text_size.height()) / 2, text_size.width(), text_size.height()),
        ui::systemFont(14), kTitleColor, Qt::AlignLeft | Qt::AlignTop);
  }
}

}  // namespace trellis
