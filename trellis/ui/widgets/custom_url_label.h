#pragma once

#include "trellis/ui/widgets/static_text_field.h"

namespace trellis {

// A link: a blue title, underlined when asked, whose press sends the action (`clicked`).
class CustomUrlLabel : public StaticTextField {
  Q_OBJECT

 public:
  CustomUrlLabel(const QRectF& frame,
                 const QString& title,
                 bool underline,
                 TextAlignment alignment,
                 QWidget* parent = nullptr);

  // AccessibleControl:
  QAccessible::Role accessibleRole() const override;
  bool isAccessiblePressable() const override { return true; }
  void accessiblePress() override { emit clicked(); }

 signals:
  void clicked();

 protected:
  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace trellis
