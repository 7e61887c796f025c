#pragma once

#include "platform/ui/view.h"

namespace trellis {

// A plain white block.
class CustomView : public ui::View {
  Q_OBJECT

 public:
  using ui::View::View;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace trellis
