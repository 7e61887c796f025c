/*
 * Draws the unread count over a dot image chosen by its number of digits. The stored count alone
 * drives the drawing: setting it schedules a repaint, which picks the image again and paints
 * nothing for a count of zero or less, or when the image is null.
 */
#include "trellis/chat/notification_unread_view.h"

#include <QPainter>

#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"

namespace trellis {

NotificationUnreadView::NotificationUnreadView(const QRectF& frame, QWidget* parent)
    : ui::View(frame, parent) {
  // Clicks on the badge go to the popup below it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NotificationUnreadView::setUnReadCount(int32_t count) {
  // Capping 1000 to 999 keeps the text within three digits, which the widest dot is chosen for.
  unReadCount_ = count >= 1000 ? kMaxShownCount : count;
  update();
}

std::string NotificationUnreadView::backgroundImageName() const {
  if (unReadCount_ <= 0) {
    return {};
  }
  if (unReadCount_ < 10) {
    return "tasking_notifiction_rd_dot.png";
  }
  if (unReadCount_ < 100) {
    return "tasking_notifiction_rd_dot_ex.png";
  }
  return "tasking_notifiction_rd_dot_exex.png";
}

void NotificationUnreadView::paintEvent(QPaintEvent*) {
  const std::string name = backgroundImageName();
  if (name.empty()) {
    return;
  }
  const QImage image = getImage(name);
  if (image.isNull()) {
    return;
  }
  ui::Canvas canvas(this);
  const QRectF bounds = this->bounds();
  canvas.drawImageCentered(image, bounds);
  const std::string count = std::to_string(unReadCount_);
  const QSizeF text_size = getTextSize(count, 14);
  // Centered, then moved right by half a unit: text 10 wide in a badge 28 wide starts at 9.5.
  const QRectF text_rect((bounds.width() - text_size.width()) / 2 + 0.5,
                         (bounds.height() - text_size.height()) / 2, text_size.width(),
                         text_size.height());
  canvas.drawText(QString::fromStdString(count), text_rect, ui::systemFont(12), Qt::white,
                  Qt::AlignCenter);
}

}  // namespace trellis
