/*
 * Draws a push button whose picture, fill and title colour follow its pointer state, and ties a
 * hover menu to it. The same image names serve two modes: a background, whose current name is
 * chosen at each state change and kept for painting, or an icon, looked up while painting over a
 * filled shape. Entering the button shows the menu. Leaving hands it to the menu list, whose
 * notice through OnMenuExited later resets the state and hides the menu; without a menu, leaving
 * resets the state at once.
 */
#include "trellis/ui/widgets/operiate_button.h"

#include <QMouseEvent>

#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/one_menu.h"

namespace trellis {

OperiateButton::OperiateButton(const QRectF& frame, QWidget* parent)
    : OperiateButton(frame, 12.0, parent) {}

OperiateButton::OperiateButton(const QRectF& frame, double title_font_size, QWidget* parent)
    : PushButton(frame, parent), titleFontSize_(title_font_size) {}

OperiateButton::~OperiateButton() = default;

void OperiateButton::setBackgroundImage(const std::string& normal,
                                        const std::string& hover,
                                        const std::string& press) {
  is_bg_image_ = true;
  normalImageName_ = normal;
  hoverImageName_ = hover;
  pressImageName_ = press;
  // Comes after the names are stored, since it picks the current one from them.
  setButtonBgImage();
  update();
}

void OperiateButton::setButtonImage(const std::string& normal,
                                    const std::string& hover,
                                    const std::string& press) {
  is_bg_image_ = false;
  bg_image_name_.clear();
  normalImageName_ = normal;
  hoverImageName_ = hover;
  pressImageName_ = press;
  update();
}

void OperiateButton::setDisableImage(const std::string& name) {
  disableImageName_ = name;
  // Only the background mode keeps a chosen name that has to be renewed; an icon's name is looked
  // up at the next paint.
  if (is_bg_image_) {
    setButtonBgImage();
  }
  update();
}

void OperiateButton::setTitleColor(const QColor& normal, const QColor& hover, const QColor& press) {
  normalTitleColor_ = normal;
  hoverTitleColor_ = hover;
  pressTitleColor_ = press;
  update();
}

void OperiateButton::setEnableState(bool enabled) {
  // Must come first, as the choice of background image below depends on isEnabled().
  setEnabled(enabled);
  if (is_bg_image_) {
    setButtonBgImage();
  }
  update();
}

void OperiateButton::setRadius(double radius) {
  radius_ = radius;
  update();
}

void OperiateButton::setTitleFontSize(double size) {
  titleFontSize_ = size;
  update();
}

void OperiateButton::setIsBackgroundAlwaysHot(bool always_hot) {
  isBackgroundAlwaysHot_ = always_hot;
  update();
}

void OperiateButton::setButtonState(int32_t state) {
  // The base class takes the state first, because setButtonBgImage chooses by mouseState().
  PushButton::setButtonState(state);
  if (is_bg_image_) {
    setButtonBgImage();
  }
}

void OperiateButton::OnMenuExited(int64_t index) {
  // Another button's menu closing must not close this one's.
  if (isMouseInButton_ || !hoverMenu_.isNoticeFor(index)) {
    return;
  }
  setButtonState(PointerState::kNormal);
  // A record left open would close the panel's other menus at every later check.
  hoverMenu_.hide();
}

QString OperiateButton::accessibleTitle() const {
  if (!title().isEmpty()) {
    return title();
  }
  // An untitled button is announced by an image name: the one chosen for the current state in
  // background mode, otherwise the normal one.
  return QString::fromStdString(is_bg_image_ ? bg_image_name_ : normalImageName_);
}

void OperiateButton::mouseEntered(const ui::PointerEvent&) {
  // A slot connected to entered() may delete this button, so the members below are touched only if
  // it still exists.
  QPointer<OperiateButton> alive(this);
  setButtonState(PointerState::kHover);
  emit entered();
  if (!alive) {
    return;
  }
  isMouseInButton_ = true;
  hoverMenu_.show(this);
}

void OperiateButton::mouseExited(const ui::PointerEvent&) {
  // Cleared before the hand-over, since OnMenuExited ignores notices while this is set.
  isMouseInButton_ = false;
  if (!hoverMenu_.menu()) {
    setButtonState(PointerState::kNormal);
    return;
  }
  // The state stays until the menu list closes the menu.
  hoverMenu_.handOverToMenuList();
}

void OperiateButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    setButtonState(PointerState::kPressed);
  }
  PushButton::mousePressEvent(event);
}

void OperiateButton::setButtonBgImage() {
  // Being disabled outranks the pointer state, and a state other than hover or pressed takes the
  // normal image. stateImageName follows the same order for icons.
  if (!isEnabled()) {
    bg_image_name_ = disableImageName_;
  } else if (mouseState() == PointerState::kHover) {
    bg_image_name_ = hoverImageName_;
  } else if (mouseState() == PointerState::kPressed) {
    bg_image_name_ = pressImageName_;
  } else {
    bg_image_name_ = normalImageName_;
  }
  platform::logf("now image is %s", bg_image_name_.c_str());
  update();
}

const std::string& OperiateButton::stateImageName() const {
  if (!isEnabled()) {
    return disableImageName_;
  }
  switch (mouseState()) {
    case PointerState::kHover:
      return hoverImageName_;
    case PointerState::kPressed:
      return pressImageName_;
    default:
      return normalImageName_;
  }
}

QColor OperiateButton::titleColor() const {
  if (!isEnabled()) {
    return colors::disabledText();
  }
  // Hover and pressed share the pressed colour, as every user sets the two alike.
  return PointerState::isHotState(mouseState()) ? pressTitleColor_ : normalTitleColor_;
}

void OperiateButton::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  // The plain fills stay one unit inside the edge: a 100 x 30 button is filled over 98 x 28.
  const QRectF inset = bounds().adjusted(1, 1, -1, -1);
  if (is_bg_image_) {
    if (!bg_image_name_.empty()) {
      const QImage image = getImage(bg_image_name_);
      canvas.drawImageInRect(image,
                             ui::Canvas::fitImageRect(ui::Canvas::imageSize(image), bounds()));
    }
  } else if (!isEnabled()) {
    canvas.fillRoundedRect(inset, radius_, colors::kDisabledFill);
  } else if (PointerState::isHotState(mouseState()) || isBackgroundAlwaysHot_) {
    // The always-hot flag changes only this fill, and only while the button is enabled; the title
    // colour and icon still follow the real state.
    colors::fillHotGradient(canvas, bounds(), radius_);
  } else {
    canvas.fillRoundedRect(inset, radius_, Qt::white);
  }
  if (isBordered()) {
    canvas.strokeRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), radius_, colors::kBorderGrey);
  }
  if (!title().isEmpty()) {
    canvas.drawText(title(), bounds(), ui::systemFont(titleFontSize_), titleColor(),
                    Qt::AlignCenter);
  }
  // The icon comes last, so it lies over the title where the two overlap. An empty name or an
  // image that fails to load leaves the rest of the button as drawn.
  if (!is_bg_image_) {
    const std::string& name = stateImageName();
    if (!name.empty()) {
      const QImage image = getImage(name);
      if (!image.isNull()) {
        canvas.drawImageCentered(image, bounds());
      }
    }
  }
}

}  // namespace trellis
