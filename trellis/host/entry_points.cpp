// The exported C functions: each logs its call, copies its arguments and hands them on.

#include <cstdio>
#include <string>

#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "trellis/core/controller.h"
#include "trellis/core/host_routes.h"
#include "trellis/trellis.h"
#include "trellis/ui/first_show_warm_up.h"

using platform::hostText;
using platform::logf;
using trellis::Controller;
using trellis::hostRoutes;

extern "C" {

// Forms the C boundary through which the host drives the library. Text arguments pass through
// hostText, and flags become bool by a test against zero. Dialog, tray, message and player calls
// go to the Controller singleton, while capture and gesture calls go to callables held in
// hostRoutes(), which may be empty and are tested before use. Callbacks and user data are handed
// on untouched. OnInit gives the Controller its settings first and readies the first window after
// that.
TRELLIS_EXPORT void OnInit(const char* init_json) {
  logf("Dorv:[Trellis] onInit");
  Controller::getInstance().OnInit(hostText(init_json));
  // What the first window would set up while the user waits is readied while the host idles.
  trellis::warmUpFirstShow();
}

// cookie_length serves as a yes-or-no signal and does not cut the text: 0 or a negative value
// gives an empty cookie, while 1 or more takes whatever hostText reads from the pointer.
TRELLIS_EXPORT void onLoginStatusChange(int32_t is_logined,
                                        const char* cookie,
                                        int32_t cookie_length,
                                        int64_t uid) {
  // The cast makes the argument match %lld on platforms where int64_t is long rather than long
  // long.
  logf("Dorv:[Trellis] onLoginStatusChange uid is %lld", static_cast<long long>(uid));
  // The cookie is read only when the host says it has one.
  std::string cookie_text = cookie_length >= 1 ? hostText(cookie) : std::string();
  Controller::getInstance().onLoginStatusChange(is_logined != 0, std::move(cookie_text), uid);
}

// Both length parameters stay unnamed because they are not used: the pointers alone decide what is
// read. They remain in the signature because callers pass arguments by position.
TRELLIS_EXPORT void showWindow(int32_t window_type,
                               const char* wnd_init_param,
                               int32_t /*wnd_init_param_length*/,
                               const char* extra_param,
                               int32_t /*extra_param_length*/,
                               HostCallback callback,
                               void* user_data) {
  std::string init = hostText(wnd_init_param);
  std::string extra = hostText(extra_param);
  // Logging must come before the call below, which moves both strings away and leaves their
  // contents unspecified.
  logf("Dorv:[Trellis] showWindow window_type is %d, wnd_init_param is %s, extra_param is %s",
       window_type, init.c_str(), extra.c_str());
  Controller::getInstance().showWindw(window_type, std::move(init), std::move(extra), callback,
                                      user_data);
}

TRELLIS_EXPORT void closeWindow(int32_t window_type) {
  logf("Dorv:[Trellis] closeWindow window_type is %d.", window_type);
  Controller::getInstance().closeWindow(window_type);
}

TRELLIS_EXPORT void showVokkoTray(HostCallback callback, void* user_data) {
  logf("Dorv:[Trellis] showVokkoTray.");
  Controller::getInstance().showVokkoTray(callback, user_data);
}

TRELLIS_EXPORT void closeVokkoTray(void) {
  logf("Dorv:[Trellis] closeVokkoTray.");
  Controller::getInstance().closeVokkoTray();
}

TRELLIS_EXPORT void sendUnreadMsgNum(int32_t unread_msg_num) {
  logf("Dorv:[Trellis] sendUnreadMsgNum unreadMsgNum=%d.", unread_msg_num);
  Controller::getInstance().sendUnreadMsgNum(unread_msg_num);
}

TRELLIS_EXPORT void onVokkoNotification(const char* msg, int32_t length) {
  // Logged as the host passed it; the length rule decides what the receiver gets.
  std::string text = hostText(msg);
  logf("Dorv:[Trellis] onVokkoNotification msg=%s.", text.c_str());
  // A length below 1 empties the message but does not stop the call. With msg "abc", length 0 logs
  // abc and delivers an empty string, while length 2 delivers all of abc, since the length never
  // shortens the text.
  if (length < 1) {
    text.clear();
  }
  Controller::getInstance().onVokkoNotification(std::move(text));
}

TRELLIS_EXPORT void onReceiveBrowserMsg(int32_t msg_type, const char* msg) {
  std::string text = hostText(msg);
  // The message line goes to standard output, cut and masked like a log line. Its text ends
  // with the period after the line break; the flush keeps that period from waiting there.
  std::printf("Trellis: msg_type = %d, msg = %s\n.", msg_type,
              platform::sanitizeLogText(text).c_str());
  std::fflush(stdout);
  // The receiver gets the text as hostText returned it; the cutting and masking apply to the
  // printed line alone.
  Controller::getInstance().onReceiveBrowserMsg(msg_type, text);
}

TRELLIS_EXPORT void updateCloudCollectionData(const char* url,
                                              int32_t pic_count,
                                              int32_t video_count,
                                              int32_t audio_count,
                                              int32_t custom_count,
                                              int32_t magnet_count) {
  std::string text = hostText(url);
  logf(
      "Dorv:updateCloudCollectionData url=%s,pic_count=%d,video_count=%d,audio_count=%d,"
      "custom_count=%d",
      text.c_str(), pic_count, video_count, audio_count, custom_count);
  Controller::getInstance().updateCloudCollectionData(text, pic_count, video_count, audio_count,
                                                      custom_count, magnet_count);
}

TRELLIS_EXPORT void initCapture(HostCallback callback) {
  logf("Dorv:[Trellis] initCapture.");
  // With no capture_init route set, the request ends here after its log line: the callback is not
  // called and nothing is kept for later.
  if (hostRoutes().capture_init) {
    hostRoutes().capture_init(callback);
  }
}

TRELLIS_EXPORT void showCaptureWindow(int32_t is_area_capture) {
  logf("Dorv:[Trellis] showCaptureWindow.");
  if (hostRoutes().capture_show) {
    // Any nonzero value, negative ones included, asks for area capture.
    hostRoutes().capture_show(is_area_capture != 0);
  }
}

TRELLIS_EXPORT void closeCaptureWindow(void) {
  logf("Dorv:[Trellis] closeCaptureWindow.");
  if (hostRoutes().capture_close) {
    hostRoutes().capture_close();
  }
}

TRELLIS_EXPORT void updateCaptureSetting(const char* setting_json) {
  logf("Dorv:[Trellis] updateCaptureSetting.");
  // The settings text is converted only when a route will take it. Settings that arrive earlier
  // are not stored here, so a route set later does not receive them.
  if (hostRoutes().capture_setting) {
    hostRoutes().capture_setting(hostText(setting_json));
  }
}

TRELLIS_EXPORT void openZelkPlayer(const char* pickcode) {
  std::string text = hostText(pickcode);
  // The pickcode is logged before the next line moves it out of text.
  logf("openZelkPlayer pickcode is %s", text.c_str());
  Controller::getInstance().openZelkPlayer(std::move(text));
}

TRELLIS_EXPORT void closeVideoPlayer(void) {
  logf("Dorv:[Trellis] closeVideoPlayer.");
  Controller::getInstance().closeVideoPlayer();
}

TRELLIS_EXPORT void setVersionUpdateUrl(const char* url) {
  logf("Dorv:[Trellis] setVersionUpdateUrl.");
  Controller::getInstance().setVersionUpdateUrl(hostText(url));
}

TRELLIS_EXPORT void setMouseGestureConfig(const char* config_json) {
  // This call writes no log line of its own, whether the configuration is handed on or dropped
  // because no gesture route is set.
  if (hostRoutes().gesture_config) {
    hostRoutes().gesture_config(hostText(config_json));
  }
}

}  // extern "C"
