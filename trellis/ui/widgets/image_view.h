#pragma once

#include <QImage>

#include <string>

#include "platform/ui/view.h"
#include "trellis/ui/widgets/accessible_control.h"

namespace trellis {

// Shows one image centred at its own size, scaled down to fit when it is larger than the view:
// the image view the image controls build on. trellis::loadImage fills it from the bundle.
class ImageView : public ui::View, public AccessibleControl {
  Q_OBJECT

 public:
  explicit ImageView(const QRectF& frame, QWidget* parent = nullptr);

  const QImage& image() const { return image_; }
  virtual void setImage(const QImage& image);

  // Loads the bundle image `name` and remembers the name for assistive technology; keeps the
  // image shown before when there is none. Returns whether one was found.
  bool loadImageNamed(const std::string& name);
  const std::string& imageName() const { return image_name_; }

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  QString accessibleTitle() const override;

 protected:
  // The rectangle the image is drawn in, in the view's coordinates.
  QRectF imageRect() const;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  std::string image_name_;
};

}  // namespace trellis
