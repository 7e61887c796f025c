/*
 * Keeps an image, and the name it was last loaded under, and paints it fitted into the view's
 * bounds. A null image paints nothing, and the name is also the title given to assistive
 * technology.
 */
#include "trellis/ui/widgets/image_view.h"

#include "platform/ui/canvas.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/accessible_control_adaptor.h"

namespace trellis {

ImageView::ImageView(const QRectF& frame, QWidget* parent) : ui::View(frame, parent) {
  AccessibleControlAdaptor::install();
}

void ImageView::setImage(const QImage& image) {
  image_ = image;
  update();
}

bool ImageView::loadImageNamed(const std::string& name) {
  // The name changes only after a successful load, so a failed one leaves the earlier title.
  if (!loadImage(*this, name)) {
    return false;
  }
  image_name_ = name;
  return true;
}

QAccessible::Role ImageView::accessibleRole() const {
  return QAccessible::Graphic;
}

QString ImageView::accessibleTitle() const {
  return QString::fromStdString(image_name_);
}

QRectF ImageView::imageRect() const {
  return ui::Canvas::fitImageRect(ui::Canvas::imageSize(image_), bounds());
}

void ImageView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) {
    return;
  }
  ui::Canvas canvas(this);
  canvas.drawImageInRect(image_, imageRect());
}

}  // namespace trellis
