#include "trellis/ui/widgets/custom_button.h"

#include <QMouseEvent>

#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "trellis/ui/widgets/accessible_control_adaptor.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/control_tracking.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/one_menu.h"

namespace trellis {

CustomButton::CustomButton(const QRectF& frame, QWidget* parent)
    : ui::View(frame, parent),
      trackingArea_(std::make_unique<ui::TrackingArea>(this, kControlTrackingOptions, this)) {
  AccessibleControlAdaptor::install();
}

CustomButton::~CustomButton() = default;

void CustomButton::setButtonState(int32_t state) {
  if (state == mouse_state_.value() || !isEnabled()) {
    return;
  }
  mouse_state_.set(state);
  setMouseState(state);
  mouse_observer_list_.forEach([state](MouseObserver& o) { o.OnMouseChanged(state); });
  update();
}

void CustomButton::addMouseObserver(MouseObserver* observer) {
  mouse_observer_list_.add(observer);
}

void CustomButton::removeMouseObserver(MouseObserver* observer) {
  mouse_observer_list_.remove(observer);
}

void CustomButton::setBackground_radius(double radius) {
  background_radius_ = radius;
  update();
}

void CustomButton::OnMenuExited(int64_t index) {
  // The list tells every button of the panel about every menu; another button's menu closing
  // must not close this one's.
  if (!hoverMenu_.isNoticeFor(index)) {
    return;
  }
  isMenuShow_ = false;
  setButtonState(PointerState::kNormal);
  hoverMenu_.hide();
}

QAccessible::Role CustomButton::accessibleRole() const {
  return QAccessible::Button;
}

QString CustomButton::accessibleTitle() const {
  // A plain view has no title of its own: it is named by the texts it holds.
  QStringList texts;
  for (QObject* child : children()) {
    const auto* control = dynamic_cast<const AccessibleControl*>(child);
    if (control && control->accessibleRole() == QAccessible::StaticText) {
      texts << control->accessibleTitle();
    }
  }
  return texts.join(' ');
}

void CustomButton::setMouseState(int32_t) {}

void CustomButton::mouseEntered(const ui::PointerEvent&) {
  if (hoverMenu_.menu()) {
    platform::logLine("[CustomButton mouseEntered]");
  }
  QPointer<CustomButton> alive(this);
  setButtonState(PointerState::kHover);
  // The receiver may set the menu point here, before the menu opens.
  emit entered();
  if (!alive) {
    return;
  }
  isMouseInButton_ = true;
  // A menu that closed with its window since it opened counts as not shown.
  if (hoverMenu_.menu() && !(isMenuShow_ && hoverMenu_.menu()->isVisible())) {
    hoverMenu_.show(this);
    isMenuShow_ = true;
  }
  buttonEntered();
}

void CustomButton::mouseExited(const ui::PointerEvent&) {
  if (!hoverMenu_.menu()) {
    setButtonState(PointerState::kNormal);
    return;
  }
  platform::logLine("[CustomButton mouseExited]");
  isMouseInButton_ = false;
  // The state stays until the menu list closes the menu.
  hoverMenu_.handOverToMenuList();
}

void CustomButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    ui::View::mousePressEvent(event);
    return;
  }
  event->accept();
  if (!isEnabled()) {
    return;
  }
  setButtonState(PointerState::kPressed);
  click();
}

void CustomButton::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  if (isEnabled() && mouse_state_.isHot()) {
    colors::fillHotGradient(canvas, bounds(), background_radius_);
  } else {
    canvas.fillRoundedRect(bounds(), background_radius_, Qt::white);
  }
}

void CustomButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    update();
  }
  ui::View::changeEvent(event);
}

void CustomButton::click() {
  if (isEnabled()) {
    emit clicked();
  }
}

}  // namespace trellis
