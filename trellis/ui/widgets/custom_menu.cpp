#include "trellis/ui/widgets/custom_menu.h"

#include <QEvent>

#include <ranges>

#include "platform/base/log.h"
#include "platform/ui/window_level.h"
#include "trellis/ui/widgets/custom_menu_item.h"

namespace trellis {

CustomMenu::CustomMenu(QWidget* parent)
    : ui::View(QRectF(0, 0, kDefaultWidth, kDefaultItemHeight), parent) {
  // A window of its own even with a parent; the parent only bounds its lifetime.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  ui::setWindowLevel(this, ui::kMenuWindowLevel);
  setFrame(QRectF(0, 0, kDefaultWidth, kDefaultItemHeight));
}

CustomMenu::~CustomMenu() = default;

void CustomMenu::addMenuItem(CustomMenuItem* item) {
  if (!item) {
    return;
  }
  // The next show stacks the items; until then the item only gets its size.
  item->setFrame(QRectF(0, 0, frame().width(), getItemHeight(item)));
  addSubview(item);
  item->setVisible(!item->isItemHidden());
  items_.push_back(item);
  isComputeMenuItemLocation_ = false;
}

void CustomMenu::setWidth(double width) {
  width_ = width;
  setFrameSize(QSizeF(width, frame().height()));
  for (CustomMenuItem* item : items_) {
    if (!item->isSeparatorItem()) {
      item->setFrame(QRectF(0, 0, width, menuItemHeight_));
    }
  }
}

void CustomMenu::setMenuItemHeight(double height) {
  menuItemHeight_ = height;
  for (CustomMenuItem* item : items_) {
    if (!item->isSeparatorItem()) {
      item->setFrame(QRectF(0, 0, frame().width(), height));
    }
  }
  isComputeMenuItemLocation_ = false;
}

double CustomMenu::getItemHeight(const CustomMenuItem* item) const {
  return item->isSeparatorItem() ? CustomMenuItem::sepatorHeight : menuItemHeight_;
}

void CustomMenu::setMenuItemHidden(CustomMenuItem* item, bool hidden) {
  if (!item || item->isItemHidden() == hidden) {
    return;
  }
  item->setItemHidden(hidden);
  isComputeMenuItemLocation_ = false;
}

void CustomMenu::show(int32_t location, const QPointF& point) {
  showMenu();
  computeMenuItemLocation(location, point);
  ui::orderFront(this, false);
}

void CustomMenu::computeMenuItemLocation(int32_t location, const QPointF& point) {
  const double height = getHeightAndLocationSubviews();
  const double x = location == 3 || location == 4 ? point.x() - width_ : point.x();
  const double y = location == 2 || location == 4 ? point.y() - height : point.y();
  setFrame(QRectF(x, y, width_, height));
  update();
}

double CustomMenu::getHeightAndLocationSubviews() {
  if (isComputeMenuItemLocation_) {
    return frame().height();
  }
  const double width = frame().width();
  double y = 0;
  for (CustomMenuItem* item : std::views::reverse(items_)) {
    const QByteArray title = item->title().toUtf8();
    if (item->isItemHidden()) {
      platform::logf("menuItem title is %s hidden", title.constData());
      continue;
    }
    const double height = getItemHeight(item);
    item->setFrame(QRectF(0, y, width, height));
    platform::logf("menuItem title is %s, originY = %f", title.constData(), y);
    y += height;
  }
  isComputeMenuItemLocation_ = true;
  return y;
}

void CustomMenu::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    // A menu the user clicked into closes once another window takes the focus.
    if (isActiveWindow()) {
      was_key_ = true;
    } else if (was_key_) {
      was_key_ = false;
      hide();
    }
  }
  ui::View::changeEvent(event);
}

}  // namespace trellis
