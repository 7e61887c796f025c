#pragma once

#include <QString>

#include "platform/ui/view.h"
#include "trellis/ui/widgets/accessible_control.h"

namespace trellis {

// A rounded progress bar: a grey track, a blue gradient from the left edge over `percent` of
// the width, and a centred caption.
class CustomProgress : public ui::View, public AccessibleControl {
  Q_OBJECT

 public:
  explicit CustomProgress(const QRectF& frame, QWidget* parent = nullptr);

  const QString& title() const { return title_; }
  void setTitle(const QString& title);
  double percent() const { return percent_; }
  // From 0 to 100.
  void setPercent(double percent);
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  double radius() const { return radius_; }
  void setRadius(double radius);

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  QString accessibleTitle() const override;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  double radius_ = 5.0;
  QString title_;
  double percent_ = 0;
  double fontSize_ = 11.0;
};

}  // namespace trellis
