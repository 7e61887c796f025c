#pragma once

#include <QColor>

#include "trellis/ui/widgets/push_button.h"

namespace trellis {

// Text button of the dialogs in a white (style 0) or a blue (style 1) look: a rounded
// background per pointer state, an optional grey border and a centred title.
class ThreeStateButton : public PushButton {
  Q_OBJECT

 public:
  enum Style : int { kWhite = 0, kBlue = 1 };

  explicit ThreeStateButton(const QRectF& frame, QWidget* parent = nullptr);

  int style() const { return style_; }
  // Sets the six colours of style 0 or 1; other values keep the colours.
  void setStyle(int style);

  double titleFontSize() const { return titleFontSize_; }
  void setTitleFontSize(double size);
  double radius() const { return radius_; }
  void setRadius(double radius);

  void setNormalTitleColor(const QColor& color);
  void setHoverTitleColor(const QColor& color);
  void setPressTitleColor(const QColor& color);
  void setNormalBgColor(const QColor& color);
  void setHoverBgColor(const QColor& color);
  void setPressBgColor(const QColor& color);

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor backgroundColor() const;
  QColor titleColor() const;

  int style_ = kWhite;
  double titleFontSize_ = 12.0;
  double radius_ = 4.0;
  QColor normalTitleColor_;
  QColor hoverTitleColor_;
  QColor pressTitleColor_;
  QColor normalBgColor_;
  QColor hoverBgColor_;
  QColor pressBgColor_;
};

}  // namespace trellis
