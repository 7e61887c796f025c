/*
 * Adds an icon and a caption to CustomButton and changes both with the pointer state. The
 * constructor creates the two child views with the button as parent and loads the normal icon.
 * From then on setButtonState() runs setMouseState() for each change it accepts, and that picks
 * the icon and the text colour.
 */
#include "trellis/ui/widgets/control_button.h"

#include "platform/ui/system_font.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {

ControlButton::ControlButton(const QRectF& frame,
                             const QString& caption,
                             const std::string& normal_image_name,
                             const std::string& hot_image_name,
                             QWidget* parent)
    : CustomButton(frame, parent),
      normalImageName_(normal_image_name),
      hotImageName_(hot_image_name),
      imageview_(new ImageView(QRectF(23, 33, 32, 32), this)),
      label_(new CustomFixedLabel(QRectF(0, 15, 80, 13), this)) {
  imageview_->loadImageNamed(normalImageName_);
  label_->setFont(ui::systemFont(11));
  label_->setText(caption);
  setBackground_radius(5.0);
}

QString ControlButton::accessibleTitle() const {
  // Read from the label at each call, so a caption changed through label() is reported too.
  return label_->text();
}

void ControlButton::setMouseState(int32_t state) {
  const bool hot = PointerState::isHotState(state);
  imageview_->loadImageNamed(hot ? hotImageName_ : normalImageName_);
  label_->setTextColor(hot ? QColor(Qt::white) : colors::kTitleGrey);
}

}  // namespace trellis
