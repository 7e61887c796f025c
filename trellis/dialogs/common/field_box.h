#pragma once

#include "platform/ui/view.h"

namespace trellis {

// The rounded grey box that frames a text field in the dialogs.
class FieldBox : public ui::View {
  Q_OBJECT

 public:
  using ui::View::View;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace trellis
