/*
 * Builds the one table that links the host's window types, close requests, messages and single
 * commands to the controllers that carry them out. Each entry is a small function that fetches its
 * singleton when called and passes the arguments on. Entries differ in threading: some hop to the
 * main thread in the table, the others call their target on the caller's thread. hostRoutes builds
 * the table on first use and hands out the same constant object from then on.
 */
#include "trellis/core/host_routes.h"

#include "platform/ui/application.h"
#include "trellis/bridges/capture_controller.h"
#include "trellis/bridges/mouse_gesture_controller.h"
#include "trellis/bridges/video_player_controller.h"
#include "trellis/chat/vokko_controller.h"
#include "trellis/chat/vokko_tray.h"
#include "trellis/dialogs/bookmark/bookmark_manager.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_manager.h"
#include "trellis/dialogs/new_download/new_download_ex_window_controller.h"
#include "trellis/dialogs/new_download/new_download_task_window_controller.h"
#include "trellis/dialogs/offline/offline_manager.h"
#include "trellis/dialogs/tip/tip_wnd_controller.h"
#include "trellis/dialogs/transfer/transfer_manager.h"
#include "trellis/update/version_controller.h"
#include "trellis/userpanel/user_panel.h"

namespace trellis {
namespace {

// The getInstance calls stand inside the lambdas, so building the table runs none of them. Moving
// one out into a capture would fetch that controller as soon as the table is first asked for.
HostRoutes buildRoutes() {
  HostRoutes routes;
  // Window types 10, 11, 14 and 15 are reserved and never get a line.
  routes.windows[kTrellisWindowUserPanel] = [](WndParam& param, const std::string& extra_param,
                                               HostCallback callback, void* user_data) {
    UserPanel::getInstance().show(&param, extra_param, callback, user_data);
  };
  // The page scale goes to the same UserPanel instance that the window route above shows.
  routes.page_scale = [](int32_t percent) {
    UserPanel::getInstance().updatePageScaleValue(percent);
  };
  routes.windows[kTrellisWindowNewDownloadTask] = [](WndParam& param,
                                                     const std::string& extra_param,
                                                     HostCallback callback, void* user_data) {
    NewDownloadTaskWindowController::getInstance().show(&param, extra_param, callback, user_data);
  };
  routes.windows[kTrellisWindowNewDownloadEx] = [](WndParam& param, const std::string& extra_param,
                                                   HostCallback callback, void* user_data) {
    NewDownloadExWindowController::getInstance().show(&param, extra_param, callback, user_data);
  };
  routes.windows[kTrellisWindowBookmarkImport] = [](WndParam& param, const std::string& extra_param,
                                                    HostCallback callback, void* user_data) {
    BookmarkManager::getInstance().showBookmarkImportWnd(param, extra_param, callback, user_data);
  };
  // The note result and the offline result are separate window types served by one manager, so
  // both routes reach the same instance.
  routes.windows[kTrellisWindowNoteResult] = [](WndParam& param, const std::string& extra_param,
                                                HostCallback callback, void* user_data) {
    OfflineManager::getInstance().showNoteResultWnd(param, extra_param, callback, user_data);
  };
  routes.windows[kTrellisWindowOfflineResult] = [](WndParam& param, const std::string& extra_param,
                                                   HostCallback callback, void* user_data) {
    OfflineManager::getInstance().showOfflineResultWnd(param, extra_param, callback, user_data);
  };
  // The tip window closes by its own timer only: it has no close line.
  routes.windows[kTrellisWindowTip] = [](WndParam& param, const std::string& extra_param,
                                         HostCallback callback, void* user_data) {
    TipWndController::getInstance().show(&param, extra_param, callback, user_data);
  };
  routes.windows[kTrellisWindowVersion] = [](WndParam& param, const std::string& extra_param,
                                             HostCallback callback, void* user_data) {
    VersionController::getInstance().show(&param, extra_param, callback, user_data);
  };
  // The four cloud collection windows share one manager and differ only in the method called. The
  // signatures are identical, so the compiler would not notice two of them swapped.
  routes.windows[kTrellisWindowCloudCollection] =
      [](WndParam& param, const std::string& extra_param, HostCallback callback, void* user_data) {
        CloudCollectionManager::getInstance().showWnd(param, extra_param, callback, user_data);
      };
  routes.windows[kTrellisWindowCloudCollectionDownload] =
      [](WndParam& param, const std::string& extra_param, HostCallback callback, void* user_data) {
        CloudCollectionManager::getInstance().showDownloadWnd(param, extra_param, callback,
                                                              user_data);
      };
  routes.windows[kTrellisWindowCloudCollectionUpload] = [](WndParam& param,
                                                           const std::string& extra_param,
                                                           HostCallback callback, void* user_data) {
    CloudCollectionManager::getInstance().showUploadWnd(param, extra_param, callback, user_data);
  };
  routes.windows[kTrellisWindowCloudCollectionResult] = [](WndParam& param,
                                                           const std::string& extra_param,
                                                           HostCallback callback, void* user_data) {
    CloudCollectionManager::getInstance().showResultWnd(param, extra_param, callback, user_data);
  };
  // The manager behind this route also receives the close and status routes below, so showing,
  // updating and closing a transfer tip all meet in one object.
  routes.windows[kTrellisWindowTransferTip] = [](WndParam& param, const std::string& extra_param,
                                                 HostCallback callback, void* user_data) {
    TransferManager::getInstance().showTransferTipWnd(param, extra_param, callback, user_data);
  };
  // Close routes are keyed by their own constants, not by the window constants used above. Only
  // the cloud collection upload and the transfer tip get one here.
  routes.closes[kTrellisCloseCloudCollectionUpload] = [] {
    CloudCollectionManager::getInstance().closeUploadWnd();
  };
  routes.closes[kTrellisCloseTransferTip] = [] {
    // The host's close passes false, whereas a click on the tip closes it with true.
    TransferManager::getInstance().closeTransferTipWnd(false);
  };
  // Both touch windows: a host that calls them off the main thread has them carried there.
  routes.messages[kTrellisMessageTransferStatus] =
      MainThreadRoute<const std::string&>([](const std::string& text) {
        TransferManager::getInstance().updateTransferTipStatus(text);
      });
  // The host sends five loose counts, but the main-thread route is declared for a text and one
  // struct. The outer lambda packs them and calls the inner route, which is built once and kept in
  // the capture. Counts of 3, 1, 0, 2 and 4 become {3, 1, 0, 2, 4}: the order must match the
  // struct's fields, as all are plain integers and a swap would still compile.
  routes.cloud_collection_data =
      [counts = MainThreadRoute<const std::string&, CloudCollectionCounts>(
           [](const std::string& url, CloudCollectionCounts counts) {
             CloudCollectionManager::getInstance().updateCloudCollectionData(url, counts);
           })](const std::string& url, int32_t pic, int32_t video, int32_t audio, int32_t custom,
               int32_t magnet) {
        counts(url, {pic, video, audio, custom, magnet});
      };
  // The dialog's buttons belong to the main thread, whatever thread the host sends the list on.
  routes.messages[kTrellisMessageBrowserList] =
      MainThreadRoute<const std::string&>([](const std::string& browsers) {
        BookmarkManager::getInstance().onBrowserListLoaded(browsers);
      });
  // No hop is made here: the address is handed over on the thread that called the route.
  routes.version_update_url = [](const std::string& url) {
    VersionController::getInstance().setVersionUpdateUrl(url);
  };
  // Chat messages make popups: they go to the main thread whichever thread the host called on.
  routes.messages[kTrellisMessageChatEvent] = [](const std::string& m) {
    // The message is captured by value because the task may run after this route has returned,
    // when the caller's string can be gone. Capturing the reference would leave it dangling.
    ui::postUiTask([m] { VokkoController::getInstance().onVokkoLongConnectMsg(m); });
  };
  routes.messages[kTrellisMessageChatReadMid] = [](const std::string& m) {
    ui::postUiTask([m] { VokkoController::getInstance().onVokkoSetReadMid(m); });
  };
  routes.messages[kTrellisMessageChatSettings] = [](const std::string& m) {
    ui::postUiTask([m] { VokkoController::getInstance().onVokkoSettingChanged(m); });
  };
  // Unlike the three chat messages above, a notification is passed on directly, on the calling
  // thread.
  routes.chat_notification = [](const std::string& m) {
    VokkoController::getInstance().onVokkoNotification(m);
  };
  // The tray routes hand the callback and user_data over as they came and make no thread hop of
  // their own.
  routes.show_tray = [](HostCallback callback, void* user_data) {
    VokkoTray::getInstance().showVokkoTray(callback, user_data);
  };
  routes.close_tray = [] { VokkoTray::getInstance().closeVokkoTray(); };
  routes.unread_count = [](int32_t count) {
    VokkoTray::getInstance().sendUnreadMsgNumOnMainThread(count);
  };
  // Opening and closing the player use one controller, and the close route ends in
  // terminateVideoPlayer.
  routes.open_player = [](const std::string& pickcode) {
    VideoPlayerController::getInstance().openZelkPlayer(pickcode);
  };
  routes.close_player = [] { VideoPlayerController::getInstance().terminateVideoPlayer(); };
  routes.gesture_config = [](const std::string& config) {
    MouseGestureController::getInstance().updateConfig(config);
  };
  // The four capture routes match the four exported capture functions, which test each for being
  // set before calling it.
  routes.capture_init = [](HostCallback callback) {
    CaptureController::getInstance().initCapture(callback);
  };
  routes.capture_show = [](bool is_area) {
    CaptureController::getInstance().showCaptureWindow(is_area);
  };
  routes.capture_close = [] { CaptureController::getInstance().closeCaptureWindow(); };
  routes.capture_setting = [](const std::string& setting) {
    CaptureController::getInstance().updateCaptureSetting(setting);
  };
  return routes;
}

}  // namespace

const HostRoutes& hostRoutes() {
  // A static local is initialised once even if several threads make the first call together. The
  // table is constant afterwards, so it can be read from different threads without a lock, and no
  // route can be added or replaced once it is built.
  static const HostRoutes routes = buildRoutes();
  return routes;
}

}  // namespace trellis
