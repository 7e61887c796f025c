/*
 * Draws the rounded box behind a field and switches it between a plain and a highlighted look. The
 * flag set by setHighlighted picks the fill in paintEvent, while the shadow is a graphics effect
 * installed beside it.
 */
#include "trellis/dialogs/new_download/new_download_field_box.h"

#include <QGraphicsDropShadowEffect>

#include "platform/ui/canvas.h"

namespace trellis {
namespace {

constexpr double kRadius = 4;
const QColor kFill(244, 244, 244);
const QColor kEdge(200, 200, 200);
// The platform's default shadow: black at a third, softly blurred below the box.
const QColor kShadow(0, 0, 0, 85);
constexpr double kShadowBlur = 5;

}  // namespace

NewDownloadFieldBox::NewDownloadFieldBox(const QRectF& frame, QWidget* parent)
    : ui::View(frame, parent) {}

void NewDownloadFieldBox::setHighlighted(bool highlighted) {
  // Without this, a repeated call would build a new effect and repaint for nothing.
  if (highlighted_ == highlighted) {
    return;
  }
  highlighted_ = highlighted;
  if (highlighted) {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(kShadow);
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(0, 1);
    setGraphicsEffect(shadow);
  } else {
    // The widget owns its effect, so passing null also deletes the shadow.
    setGraphicsEffect(nullptr);
  }
  update();
}

QRectF NewDownloadFieldBox::contentFrame(const QRectF& frame) {
  // Only the position moves: a frame at (0, 0) lands at (5, 5) with its size unchanged.
  return frame.translated(kContentMargin, kContentMargin);
}

void NewDownloadFieldBox::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  // A one-pixel line centred on the widget's border would lose its outer half; the inset of 0.5
  // keeps it inside.
  const QRectF box = bounds().adjusted(0.5, 0.5, -0.5, -0.5);
  canvas.fillRoundedRect(box, kRadius, highlighted_ ? QColor(Qt::white) : kFill);
  canvas.strokeRoundedRect(box, kRadius, kEdge);
}

}  // namespace trellis
