#pragma once

#include <QObject>

#include <cstdint>
#include <string>

#include "trellis/chat/msg_box_bridge.h"
#include "trellis/trellis.h"

class QSystemTrayIcon;

namespace trellis {

// The chat service's tray item and, behind it, the message-box connection: the chat icon with
// the unread count painted on it and in its tool tip, a click reported to the host (41 "1"),
// the icon tinted again when the desktop switches between light and dark. QSystemTrayIcon
// shows it as a StatusNotifierItem where the desktop's session bus has a watcher and in an
// XEmbed tray otherwise.
//
// How the host reaches the message box: no exported function names LoadDockItem or
// removeDockItem, so they follow the tray, which the host shows while the user is signed in to
// the chat service. showVokkoTray connects (LoadDockItem), closeVokkoTray disconnects
// (removeDockItem), and the end of the process disconnects a connection still open.
// The tray hands the host's callback to the chat controller, whose popups, tray item and message
// box all answer through it.
// Main thread.
class VokkoTray : public QObject {
 public:
  static VokkoTray& getInstance();
  VokkoTray(const VokkoTray&) = delete;
  VokkoTray& operator=(const VokkoTray&) = delete;

  void showVokkoTray(HostCallback callback, void* user_data);
  void closeVokkoTray();
  // The main-thread half of sendUnreadMsgNum.
  void sendUnreadMsgNumOnMainThread(int32_t count);

  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  VokkoTray();
  ~VokkoTray() override;

  void LoadStatusItem();
  void removeStatusItem();
  void setStatusBarUnreadTitle(int32_t count);
  void onStatusItemClicked();
  void themeChange(const char* notification);
  void redrawStatusItem();

  int32_t unread_count_ = 0;
  QSystemTrayIcon* status_item_ = nullptr;  // a child of the tray; none while hidden
  QString title_;
  bool observing_theme_ = false;
  MsgBoxBridge msg_box_;
};

}  // namespace trellis
