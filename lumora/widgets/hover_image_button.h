#pragma once

#include <QColor>
#include <QImage>

#include "lumora/widgets/hover_button.h"

namespace lumora {

// A HoverButton drawn as one image per state, centred, over an optional background colour.
class HoverImageButton : public HoverButton {
  Q_OBJECT

 public:
  explicit HoverImageButton(QWidget* parent = nullptr);

  void setDefaultImage(const QImage& image);
  void setHoverImage(const QImage& image);
  void setPressedImage(const QImage& image);
  // The plain image, as the shared loadImage helper sets it.
  void setImage(const QImage& image) { setDefaultImage(image); }
  void setBackgroundColor(const QColor& colour);
  void setDisableActivationOnClick(bool disable);

  // The image the current state shows.
  const QImage& shownImage() const;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage defaultImage_;
  QImage hoverImage_;
  QImage pressedImage_;
  QColor background_;
  bool disableActivationOnClick_ = false;
};

}  // namespace lumora
