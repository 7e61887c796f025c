#pragma once

#include "trellis/ui/widgets/static_text_field.h"

namespace trellis {

// The static label of the dialogs: centred text in the title grey; callers set text, font and
// colour afterwards.
class CustomFixedLabel : public StaticTextField {
  Q_OBJECT

 public:
  explicit CustomFixedLabel(const QRectF& frame, QWidget* parent = nullptr);
};

}  // namespace trellis
