/*
 * Paints the tray picture in two passes: the glyph is scaled, centred and tinted first, then the
 * badge is drawn on top. This order matters, because the tint recolours whatever is already in the
 * image.
 */
#include "trellis/chat/tray_badge_icon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace trellis {
namespace {

const QColor kBadgeColor(240, 65, 52);

QImage tinted(const QImage& glyph, const QColor& tint, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!glyph.isNull()) {
    const QSize fitted = glyph.size().scaled(size, size, Qt::KeepAspectRatio);
    painter.drawImage(
        QRect(QPoint((size - fitted.width()) / 2, (size - fitted.height()) / 2), fitted), glyph);
  }
  // SourceIn keeps the alpha already painted and takes the colour from the tint. With a null glyph
  // the image stays fully transparent.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), tint);
  return image;
}

}  // namespace

QPixmap paintTrayBadgeIcon(const QImage& glyph,
                           const QString& badge,
                           const QColor& tint,
                           int size) {
  QImage image = tinted(glyph, tint, size);
  if (!badge.isEmpty()) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    // A 22-pixel icon gets a 9-pixel font; at 12 pixels the formula gives 4, so the minimum of 6
    // applies.
    font.setPixelSize(qMax(6, size * 9 / 22));
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const qreal height = metrics.height();
    // Short text gives a circle, and wider text stretches it to a pill that grows leftwards from
    // the right edge.
    const qreal width = qMax(height, metrics.horizontalAdvance(badge) + height / 2);
    const QRectF disc(size - width, 0, width, height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeColor);
    painter.drawRoundedRect(disc, height / 2, height / 2);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, badge);
  }
  return QPixmap::fromImage(image);
}

}  // namespace trellis
