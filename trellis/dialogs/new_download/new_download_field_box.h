#pragma once

#include "platform/ui/view.h"

namespace trellis {

// The rounded box around a field of the new-download dialogs: light grey with a grey edge, or,
// while it is the field the user moves to, white with a shadow. Its children sit inside the
// box's 5-point content margins.
class NewDownloadFieldBox : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 40;
  static constexpr double kContentMargin = 5;

  NewDownloadFieldBox(const QRectF& frame, QWidget* parent);

  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // A child frame given in the box's content area, in the box's coordinates.
  static QRectF contentFrame(const QRectF& frame);

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool highlighted_ = false;
};

}  // namespace trellis
