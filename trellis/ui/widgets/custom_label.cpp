/*
 * Recolours a text field as its pointer state or enabled state changes. Pointer events reach
 * setMouseState only while isAuto_ is set, and OnMouseChanged reaches it always; from there
 * titleColorChanged picks one colour and rebuilds the attributed text. A left press emits clicked
 * in either mode.
 */
#include "trellis/ui/widgets/custom_label.h"

#include <QMetaMethod>
#include <QMouseEvent>

#include "platform/ui/system_font.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/control_tracking.h"

namespace trellis {

CustomLabel::CustomLabel(const QRectF& frame, int32_t font_size, bool bold, QWidget* parent)
    : StaticTextField(frame, parent),
      trackingArea_(std::make_unique<ui::TrackingArea>(this, kControlTrackingOptions, this)) {
  setFont(ui::systemFont(font_size, bold));
  setTruncatesTail(true);
}

void CustomLabel::setTitleColor(const QColor& normal, const QColor& hover, const QColor& pressed) {
  normalTitleColor_ = normal;
  hoverTitleColor_ = hover;
  pressTitleColor_ = pressed;
  setTextColor(normal);
}

void CustomLabel::titleColorChanged() {
  QColor color = normalTitleColor_;
  // Disabled is tested first, so it wins over a hover or press that is still recorded in the
  // state.
  if (!isEnabled()) {
    color = colors::disabledText();
  } else if (mouse_state_.isHot()) {
    color = pressTitleColor_;
  }
  // Text and alignment are read back from the field, so a recolour keeps both.
  setAttributedText(fakeAttrFromString(text(), color, alignment()));
}

void CustomLabel::setIsAuto(bool is_auto) {
  isAuto_ = is_auto;
}

void CustomLabel::OnMouseChanged(int32_t state) {
  setMouseState(state);
}

void CustomLabel::mouseEntered(const ui::PointerEvent&) {
  if (isAuto_) {
    setMouseState(PointerState::kHover);
  }
}

void CustomLabel::mouseExited(const ui::PointerEvent&) {
  if (isAuto_) {
    setMouseState(PointerState::kNormal);
  }
}

void CustomLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    StaticTextField::mousePressEvent(event);
    return;
  }
  // Without an action of its own the press belongs to what holds it (the row it sits in).
  event->setAccepted(isSignalConnected(QMetaMethod::fromSignal(&CustomLabel::clicked)));
  if (isAuto_) {
    setMouseState(PointerState::kPressed);
  }
  emit clicked();
}

void CustomLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Enabling or disabling brings no pointer event, so the colour has to be refreshed here.
    titleColorChanged();
  }
  StaticTextField::changeEvent(event);
}

void CustomLabel::setMouseState(int32_t state) {
  // The result of set() is not used: the colour is applied again even when the state stays the
  // same.
  mouse_state_.set(state);
  titleColorChanged();
}

}  // namespace trellis
