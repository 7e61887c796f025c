#pragma once

#include <QColor>

#include "trellis/ui/widgets/push_button.h"

namespace trellis {

// Check box with a text: the box image at x = 15, the title 15 points after it. A completed
// click sends the action first and then flips the check, so the action sees the value from
// before the click.
class CheckButton : public PushButton {
  Q_OBJECT

 public:
  explicit CheckButton(const QRectF& frame, QWidget* parent = nullptr);

  bool isChecked() const { return isChecked_; }
  void setIsChecked(bool checked);
  void setEnableState(bool enabled);

  void setNormalTitleColor(const QColor& color);
  void setHoverTitleColor(const QColor& color);
  void setPressTitleColor(const QColor& color);
  void setDisableTitleColor(const QColor& color);
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  double radius() const { return radius_; }
  void setRadius(double radius);

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  std::optional<bool> accessibleChecked() const override { return isChecked_; }

 protected:
  // PushButton:
  void clickCompleted() override;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  static constexpr double kImageX = 15.0;
  static constexpr double kTitleGap = 15.0;

  QColor titleColor() const;

  bool isChecked_ = false;
  QColor normalTitleColor_{5, 5, 5};
  QColor hoverTitleColor_{5, 5, 5};
  QColor pressTitleColor_{5, 5, 5};
  QColor disableTitleColor_{161, 161, 164};
  double fontSize_ = 12.0;
  double radius_ = 4.0;
};

}  // namespace trellis
