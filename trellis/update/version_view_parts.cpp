/*
 * Measures, builds, places and paints what the two version windows have in common. The vertical
 * axis points up, so a larger y lies nearer the top. Items get their width when they are built and
 * their x from centerVersionRow(), so frames for paintSeparatorsAfter() have to be taken after the
 * row is centred.
 */
#include "trellis/update/version_view_parts.h"

#include "platform/ui/canvas.h"
#include "platform/ui/view.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/image_button.h"

namespace trellis {
namespace {

const QColor kSoftWhite(255, 255, 255, 204);
constexpr double kSeparatorWidth = 0.5;
constexpr double kSeparatorHeight = 12;
constexpr double kSeparatorOffset = 4;

}  // namespace

double versionRowItemWidth(const QString& text, int font_size) {
  return getTextSize(text.toStdString(), font_size).width() + 10;
}

CustomLabel* makeVersionLink(const QString& text,
                             int font_size,
                             double y,
                             double height,
                             QWidget* parent) {
  // The x of 0 is provisional: centerVersionRow() replaces it and keeps the y given here.
  auto* link = new CustomLabel(QRectF(0, y, versionRowItemWidth(text, font_size), height),
                               font_size, false, parent);
  link->setText(text);
  link->setAlignment(TextAlignment::kCenter);
  link->setTitleColor(kSoftWhite, Qt::white, Qt::white);
  return link;
}

ImageButton* makeVersionCloseButton(ui::View* view) {
  const QRectF bounds = view->bounds();
  // In a view 410 high the strip covers y 350 to 410. The button's top edge is at 40 within it,
  // which leaves 20 points above the button.
  auto* top_strip = new ui::View(QRectF(0, bounds.height() - 60, bounds.width(), 60), view);
  auto* button = new ImageButton(QRectF(20, 25, 15, 15), top_strip);
  button->setNormalImageName("close_button_normal.png");
  button->setHoverImageName("close_button_hover.png");
  button->setPressImageName("close_button_hover.png");
  button->setBordered(false);
  return button;
}

void centerVersionRow(const std::vector<ui::View*>& row, double width, double gap) {
  double total = 0;
  for (const ui::View* item : row) {
    total += item->frame().width();
  }
  // size() is unsigned, so without the check an empty row would wrap around to a huge count of
  // gaps.
  total += gap * static_cast<double>(row.empty() ? 0 : row.size() - 1);
  // Items 100 and 60 wide with a gap of 9 take 169; in a width of 538 they start at 184.5 and
  // 293.5. A row wider than `width` gets a negative start and overhangs both sides equally.
  double x = (width - total) / 2;
  for (ui::View* item : row) {
    item->setFrameOrigin(QPointF(x, item->frame().y()));
    x += item->frame().width() + gap;
  }
}

void paintVersionBanner(ui::Canvas& canvas,
                        const QImage& banner,
                        const QRectF& area,
                        double radius) {
  // Paired with restore() below, so the clip does not carry over to what the caller paints next.
  canvas.painter().save();
  // Only the top corners are rounded: the clip reaches below the area by the radius.
  canvas.clipToRoundedRect(area.adjusted(0, -radius, 0, 0), radius);
  if (!banner.isNull()) {
    canvas.painter().drawImage(canvas.toQt(area), banner);
  }
  canvas.painter().restore();
}

void paintSeparatorsAfter(ui::Canvas& canvas, const std::vector<QRectF>& frames) {
  for (const QRectF& frame : frames) {
    // A frame from x 100 to 180 gets its line at 184.
    const QRectF line(frame.right() + kSeparatorOffset, frame.center().y() - kSeparatorHeight / 2,
                      kSeparatorWidth, kSeparatorHeight);
    canvas.fillRect(line, Qt::white);
  }
}

}  // namespace trellis
