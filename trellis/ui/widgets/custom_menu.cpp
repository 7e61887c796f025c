#include "trellis/ui/widgets/custom_menu.h"

#include <QEvent>

#include "platform/base/log.h"
#include "platform/ui/all_workspaces.h"
#include "platform/ui/key_window_tracker.h"
#include "platform/ui/window_background_mover.h"
#include "platform/ui/window_level.h"
#include "platform/ui/window_outline.h"
#include "platform/ui/window_role.h"
#include "trellis/ui/widgets/custom_menu_item.h"
#include "trellis/ui/window_placement.h"

namespace trellis {

CustomMenu::CustomMenu() : ui::View(QRectF(0, 0, kDefaultWidth, kDefaultItemHeight)) {
  // Like the window system's menus it never takes the focus, so a click on an item leaves the
  // focus (and a popup that closes when it loses it) where it is.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  ui::setWindowRole(this, ui::WindowRole::kPopupMenu);
  setAttribute(Qt::WA_QuitOnClose, false);
  // Clear and not opaque: only the items paint.
  setAttribute(Qt::WA_TranslucentBackground);
  // Square corners, with the shadow.
  ui::setWindowOutline(this, 0, true);
  setAttribute(Qt::WA_ShowWithoutActivating);
  ui::setWindowLevel(this, ui::kMenuWindowLevel);
  ui::joinAllWorkspaces(this);
  ui::WindowBackgroundMover::setEnabled(this, true);
  connect(&ui::KeyWindowTracker::instance(), &ui::KeyWindowTracker::windowDidResignKey, this,
          [this](QWidget* window) {
            // The focus leaves the menu's window for another one. Platforms without a window
            // manager may still have handed the menu itself the focus on the way.
            QWidget* key = ui::KeyWindowTracker::instance().keyWindow();
            if (owner_window_ && (window == owner_window_ || window == this) &&
                key != owner_window_ && key != this) {
              hide();
            }
          });
}

void CustomMenu::setOwnerWindow(QWidget* window) {
  if (owner_window_ == window) {
    return;
  }
  if (owner_window_) {
    owner_window_->removeEventFilter(this);
  }
  owner_window_ = window;
  if (owner_window_) {
    owner_window_->installEventFilter(this);
  }
}

bool CustomMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_window_ && event->type() == QEvent::Hide) {
    hide();
  }
  return ui::View::eventFilter(watched, event);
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
  // The rows now all sit at the bottom: a menu shown before must stack them again.
  isComputeMenuItemLocation_ = false;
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
  const QSizeF size(width_, getHeightAndLocationSubviews());
  setFrame(QRectF(anchoredWindowOrigin(point, location, size), size));
  update();
}

double CustomMenu::getHeightAndLocationSubviews() {
  if (isComputeMenuItemLocation_) {
    return frame().height();
  }
  const double width = frame().width();
  double y = 0;
  // Reverse iterators rather than a reversed view: the fuzzing build's clang cannot compile
  // libstdc++'s views.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    CustomMenuItem* item = *it;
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

}  // namespace trellis
