/*
 * Applies two defaults in the constructor body, after the base is built, so later setter calls
 * replace them.
 */
#include "trellis/ui/widgets/custom_fixed_label.h"

#include "trellis/ui/widgets/control_colors.h"

namespace trellis {

CustomFixedLabel::CustomFixedLabel(const QRectF& frame, QWidget* parent)
    : StaticTextField(frame, parent) {
  setAlignment(TextAlignment::kCenter);
  setTextColor(colors::kTitleGrey);
}

}  // namespace trellis
