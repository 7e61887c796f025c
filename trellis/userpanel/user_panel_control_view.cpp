/*
 * Lays out the function buttons from a table and ties the bookmark button to its hover menu.
 * Button clicks go through sendsCommand, while choices in the menu are forwarded to the section's
 * own commandChosen, so a listener need not know the menu. The view owns the menu and passes the
 * bookmark bar's mode and the reset on to it.
 */
#include "trellis/userpanel/user_panel_control_view.h"

#include "trellis/ui/widgets/control_button.h"
#include "trellis/ui/widgets/menu_list.h"
#include "trellis/userpanel/user_data.h"
#include "trellis/userpanel/user_panel_bookmark_menu.h"
#include "trellis/userpanel/user_panel_command.h"
#include "trellis/userpanel/user_panel_hover_menu.h"

namespace trellis {
namespace {

// The bookmark menu hangs from the button's top-right corner.
constexpr int32_t kMenuUpperLeftCorner = 2;

}  // namespace

UserPanelControlView::UserPanelControlView(const QRectF& frame, MenuList& menus, QWidget* parent)
    : UserPanelSection(frame, parent), bookmarkMenu_(CustomMenu::create<UserPanelBookmarkMenu>()) {
  struct Entry {
    const char* caption;
    const char* image;
    double x;
    double y;
    int32_t command;
  };
  // Cells are 80 by 80 and start at x = 10, so a row ends at 330. Heights count upwards, which
  // puts the entries with y = 80 in the upper row.
  for (const Entry& entry : {Entry{"书签", "bookmark", 10, 80, kPanelBookmarks},
                             Entry{"历史记录", "history", 90, 80, kPanelHistory},
                             Entry{"清除痕迹", "clear", 170, 80, kPanelClearTraces},
                             Entry{"无痕", "stealth", 250, 80, kPanelPrivateWindow},
                             Entry{"打印", "painter", 10, 0, kPanelPrint},
                             Entry{"扩展中心", "extend", 90, 0, kPanelExtensions},
                             Entry{"外观", "skin", 170, 0, kPanelAppearance},
                             Entry{"设置", "setting", 250, 0, kPanelSettings}}) {
    const std::string image = entry.image;
    auto* button =
        new ControlButton(QRectF(entry.x, entry.y, 80, 80), QString::fromUtf8(entry.caption),
                          image + ".png", image + "_white.png", this);
    sendsCommand(button, &CustomButton::clicked, entry.command);
    // The table must keep this entry: the code after the loop dereferences btnBookmark_.
    if (entry.command == kPanelBookmarks) {
      btnBookmark_ = button;
    }
  }
  // The point is the button's far corner: (80, 80) in a button placed at (10, 80) is (90, 160) in
  // this view, before the conversion to the window.
  attachHoverMenu(*btnBookmark_, *bookmarkMenu_, kMenuUpperLeftCorner, menus, [this] {
    const QRectF frame = btnBookmark_->frame();
    return btnBookmark_->convertToWindow(QPointF(frame.width(), frame.height()));
  });
  connect(bookmarkMenu_.get(), &UserPanelMenu::commandChosen, this,
          &UserPanelSection::commandChosen);
}

UserPanelControlView::~UserPanelControlView() = default;

void UserPanelControlView::startOver() {
  bookmarkMenu_->startOver();
}

void UserPanelControlView::setUserData(const UserData& data) {
  bookmarkMenu_->setBookmarkStatus(data.bookmark_status());
}

}  // namespace trellis
