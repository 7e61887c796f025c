#pragma once

#include <QSizeF>
#include <QString>

#include "trellis/ui/widgets/custom_fixed_label.h"

namespace trellis {

// The tip window's message: a centred label whose text wraps at a given width, at word
// boundaries where it can and inside a word that is wider than a line.
class TipMessageLabel : public CustomFixedLabel {
  Q_OBJECT

 public:
  explicit TipMessageLabel(const QRectF& frame, QWidget* parent = nullptr);

  // The size the text takes with this label's font, wrapped at `wrap_width`: the widest line
  // and the lines' height with the font's leading.
  QSizeF measure(double wrap_width) const;
  void setWrapWidth(double wrap_width);

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  double wrap_width_ = 0;
};

}  // namespace trellis
