/*
 * Shows the chat icon with its unread count in the desktop tray and keeps the message-box
 * connection in step with it. The host's calls come in through showVokkoTray,
 * sendUnreadMsgNumOnMainThread and closeVokkoTray; clicks go back out through
 * VokkoController::DoCallBack. A null status_item_ means that no icon exists, and the drawing
 * paths check it. title_ keeps the drawn number, so a palette change can repaint without a new
 * count.
 */
#include "trellis/chat/vokko_tray.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QSystemTrayIcon>

#include "platform/base/log.h"
#include "platform/ui/termination_notifier.h"
#include "trellis/base/resources.h"
#include "trellis/chat/tray_badge_icon.h"
#include "trellis/chat/vokko_controller.h"

namespace trellis {
namespace {

// Larger counts are drawn as 999, with no plus sign.
constexpr int32_t kMaxShownCount = 999;
constexpr int kIconSize = 32;

// Lightness runs from 0 to 255, so 128 splits it in half. The result is used for the log line
// alone.
bool isDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() < 128;
}

}  // namespace

VokkoTray& VokkoTray::getInstance() {
  static VokkoTray* instance = new VokkoTray();  // lives until the process ends
  return *instance;
}

// The message box asks for the count through a function, so it gets the value at the time of its
// call.
VokkoTray::VokkoTray()
    : msg_box_({.DoCallBack =
                    [](int32_t command, const std::string& data) {
                      VokkoController::getInstance().DoCallBack(command, data);
                    },
                .unread_count = [this] { return unread_count_; }}) {
  connect(&ui::TerminationNotifier::instance(), &ui::TerminationNotifier::applicationWillTerminate,
          this, [this] { msg_box_.removeDockItemAtExit(); });
}

VokkoTray::~VokkoTray() = default;

void VokkoTray::showVokkoTray(HostCallback callback, void* user_data) {
  platform::logf("[dylib]VokkoController showVokkoTray.");
  // Everything of the chat service answers through this callback, popups also after the tray
  // goes.
  VokkoController::getInstance().setCallback(callback, user_data);
  LoadStatusItem();
  // closeVokkoTray leaves the filter installed, so the flag keeps a later show from installing it
  // again.
  if (!observing_theme_) {
    QCoreApplication::instance()->installEventFilter(this);
    observing_theme_ = true;
  }
  msg_box_.LoadDockItem();
}

void VokkoTray::closeVokkoTray() {
  platform::logf("[dylib]VokkoController closeVokkoTray.");
  removeStatusItem();
  msg_box_.removeDockItem();
}

void VokkoTray::sendUnreadMsgNumOnMainThread(int32_t count) {
  // Stored first, because the message box can read it back while it is being told.
  unread_count_ = count;
  platform::logf("[VokkoController]sendUnreadMsgNum unreadMsgNum = %d", count);
  setStatusBarUnreadTitle(count);
  msg_box_.sendDockUnreadMsg(count);
}

void VokkoTray::LoadStatusItem() {
  platform::logf("[dylib]VokkoController LoadStatusItem.");
  if (status_item_) {
    platform::logf("[dylib]VokkoController LoadStatusItem status_item_ is not nil.");
    return;
  }
  // Not a reason to stop: Qt shows the icon once a tray appears.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    platform::logf("[dylib]VokkoController LoadStatusItem: the desktop shows no tray yet");
  }
  status_item_ = new QSystemTrayIcon(this);
  connect(status_item_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger) {
              onStatusItemClicked();
            }
          });
  title_.clear();
  // Needs status_item_ set, and gives the item an icon before show().
  setStatusBarUnreadTitle(0);
  status_item_->show();
}

void VokkoTray::removeStatusItem() {
  if (!status_item_) {
    return;
  }
  status_item_->hide();
  delete status_item_;
  status_item_ = nullptr;
  title_.clear();
}

void VokkoTray::setStatusBarUnreadTitle(int32_t count) {
  if (!status_item_) {
    return;
  }
  // 0 and negative counts give no number, 5 gives "5" and 1200 gives "999".
  title_ = count >= 1 ? QString::number(std::min(count, kMaxShownCount)) : QString();
  redrawStatusItem();
}

// Callers must have checked status_item_.
void VokkoTray::redrawStatusItem() {
  const QPalette palette = QGuiApplication::palette();
  const QImage glyph = getImage("msg_status_bar_icon.png");
  status_item_->setIcon(
      QIcon(paintTrayBadgeIcon(glyph, title_, palette.color(QPalette::WindowText), kIconSize)));
  status_item_->setToolTip(title_.isEmpty() ? QStringLiteral("Vokko")
                                            : QStringLiteral("Vokko：%1 条未读消息").arg(title_));
}

void VokkoTray::onStatusItemClicked() {
  VokkoController::getInstance().DoCallBack(kTrellisCommandChatWindow, "1");
}

bool VokkoTray::eventFilter(QObject* watched, QEvent* event) {
  if (watched == QCoreApplication::instance()) {
    if (event->type() == QEvent::ApplicationPaletteChange) {
      themeChange("ApplicationPaletteChange");
    } else if (event->type() == QEvent::ThemeChange) {
      themeChange("ThemeChange");
    }
  }
  // The base class returns false, so the event still reaches its target.
  return QObject::eventFilter(watched, event);
}

void VokkoTray::themeChange(const char* notification) {
  if (!status_item_) {
    return;
  }
  platform::logf("[dylib]vokko themeChange %s, %s", notification,
                 isDarkPalette(QGuiApplication::palette()) ? "dark" : "light");
  // What a template image does by itself on the other desktop: follow the panel's text colour.
  redrawStatusItem();
}

}  // namespace trellis
