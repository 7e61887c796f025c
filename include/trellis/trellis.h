#ifndef TRELLIS_TRELLIS_H_
#define TRELLIS_TRELLIS_H_

/*
 * libTrellis: the browser's native UI library.
 *
 * Threads. The main thread is the one that iterates the default GLib main context (the host's
 * UI thread); the library creates its GUI application there and nowhere else.
 * - Every entry point may be called from any thread and returns at once, without waiting for
 *   the main thread; work that touches windows runs later on the main thread.
 * - The utilities ParseWndInitParam, getResourceUrl, formatSize, compareVersion, removeFile,
 *   httpToHttps, md5 and getResourceParentDir may be called from any thread; they run on the
 *   calling thread and keep no state.
 * - getCurScreenRect, isRetinaScreen, getTextSize and getBoldTextSize may be called from any
 *   thread. On the main thread they run at once. From another thread they run on the main
 *   thread while the caller waits, at most 2 seconds: when the main thread does not iterate its
 *   loop in that time they give zero (and the work runs later, unseen).
 * Texts are NUL-terminated UTF-8; a null text counts as "". Results reach the host only through
 * the callbacks it passes in, always on the main thread. The library leaves the host's locale,
 * environment and signal handlers as it found them.
 */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "trellis/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The host's function for one request: (command code, text, its byte length, user data).
 * The text is valid only during the call; the result is ignored. */
typedef int (*HostCallback)(int32_t command, const char* data, int32_t length, void* user_data);

/* ---- Codes ---- */

/* Window types of showWindow. 10, 11, 14 and 15 are reserved and show nothing. */
typedef enum TrellisWindowType {
  kTrellisWindowUserPanel = 0,
  kTrellisWindowCloudCollection = 1,
  kTrellisWindowCloudCollectionDownload = 2,
  kTrellisWindowCloudCollectionUpload = 3,
  kTrellisWindowCloudCollectionResult = 4,
  kTrellisWindowNewDownloadTask = 5,
  kTrellisWindowNewDownloadEx = 6,
  kTrellisWindowBookmarkImport = 7,
  kTrellisWindowNoteResult = 8,
  kTrellisWindowOfflineResult = 9,
  kTrellisWindowTransferTip = 12,
  kTrellisWindowTip = 13,
  kTrellisWindowVersion = 16
} TrellisWindowType;

/* Window types that closeWindow acts on; every other type is ignored. */
typedef enum TrellisCloseType {
  kTrellisCloseCloudCollectionUpload = kTrellisWindowCloudCollectionUpload,
  kTrellisCloseTransferTip = kTrellisWindowTransferTip
} TrellisCloseType;

/* Message types of onReceiveBrowserMsg. 2 and 7 and above are ignored. */
typedef enum TrellisHostMessage {
  kTrellisMessageBrowserList = 0,    /* browser list for the bookmark import */
  kTrellisMessageChatEvent = 1,      /* a chat long-connection event */
  kTrellisMessageTransferStatus = 3, /* status of the transfer tips */
  kTrellisMessagePageZoom = 4,       /* the page's zoom value, a decimal integer */
  kTrellisMessageChatReadMid = 5,    /* a conversation was read up to a message */
  kTrellisMessageChatSettings = 6    /* the user's chat notification settings changed */
} TrellisHostMessage;

/* Commands of HostCallback calls, grouped by the window or bridge that sends them. The user
 * panel's entries (1-36, 67, 71, 77) are sent by that panel with the entry's number. */
typedef enum TrellisCommand {
  kTrellisCommandCaptureImage = 6,    /* data: the captured image's path */
  kTrellisCommandVersion = 32,        /* data "1" new version, "2"/"3" about-window buttons */
  kTrellisCommandOpenChat = 39,       /* data: {"data":{"type":"open_chat",...}} */
  kTrellisCommandChatWindow = 41,     /* "1" tray item clicked, "2" show the chat window */
  kTrellisCommandCollectArticle = 42, /* data: the page address */
  kTrellisCommandCollectPictures = 43,
  kTrellisCommandCollectVideos = 44,
  kTrellisCommandCollectAudio = 45,
  kTrellisCommandCollectPageShot = 46,
  kTrellisCommandOpenCloudCollection = 47,
  kTrellisCommandCloudDownloadLinks = 48, /* data: the page address */
  kTrellisCommandCloudCollectionFilled = 49,
  kTrellisCommandCloudCollectionDownload = 50, /* data: JSON of the download window */
  kTrellisCommandCloudCollectionLook = 53,     /* data: JSON of the result window */
  kTrellisCommandNewDownload = 54,             /* data: {"url","name","path"} */
  kTrellisCommandNewDownloadEx = 55,
  kTrellisCommandBookmarkSource = 56, /* data: the chosen source's key */
  kTrellisCommandBookmarkListWanted = 57,
  kTrellisCommandOpenNote = 58,
  kTrellisCommandOpenCloudDownload = 59,
  kTrellisCommandUpgradeVip = 60,
  kTrellisCommandOpenNoticeList = 61, /* data: "1" tasks, "2" system, "3" calendar, "4" news */
  kTrellisCommandOpenLink = 62,       /* data: the link to open */
  kTrellisCommandTransferTip = 70,    /* data: "1" or "2" */
  kTrellisCommandMsgBoxClosed = 73,
  kTrellisCommandCollectAreaShot = 74
} TrellisCommand;

/* ---- Entry points ---- */

/* Browser-wide settings, a JSON object: "resource_bundle_path" (the TrellisResources.bundle
 * folder) and "browser_version". A later call replaces what an earlier one set. */
TRELLIS_EXPORT void OnInit(const char* init_json);
/* The sign-in state: non-zero when a user is signed in, the browser's cookie (read only when
 * cookie_length is at least 1; never logged) and the user's id. */
TRELLIS_EXPORT void onLoginStatusChange(int32_t is_logined,
                                        const char* cookie,
                                        int32_t cookie_length,
                                        int64_t uid);
/* Shows the window of `window_type` (TrellisWindowType) placed by the "wnd_init_param" JSON,
 * with the window's own extra_param JSON; what the user does in it comes back through
 * `callback` with `user_data`. The two lengths are not read: the texts end at their NUL. */
TRELLIS_EXPORT void showWindow(int32_t window_type,
                               const char* wnd_init_param,
                               int32_t wnd_init_param_length,
                               const char* extra_param,
                               int32_t extra_param_length,
                               HostCallback callback,
                               void* user_data);
/* Closes the window of a TrellisCloseType; other types are ignored. */
TRELLIS_EXPORT void closeWindow(int32_t window_type);
/* Shows the chat's status item; its clicks come back through `callback` (command 41). */
TRELLIS_EXPORT void showVokkoTray(HostCallback callback, void* user_data);
/* Removes the chat's status item. */
TRELLIS_EXPORT void closeVokkoTray(void);
/* The chat's unread count, shown on the status item and passed to the message box. */
TRELLIS_EXPORT void sendUnreadMsgNum(int32_t unread_msg_num);
/* A chat-message notification (JSON) to show as a popup; `length` 0 means "". */
TRELLIS_EXPORT void onVokkoNotification(const char* msg, int32_t length);
/* A message of the browser (TrellisHostMessage) with its text. */
TRELLIS_EXPORT void onReceiveBrowserMsg(int32_t msg_type, const char* msg);
/* The collectable items of the page at `url`, for the cloud-collection bubble shown for it. */
TRELLIS_EXPORT void updateCloudCollectionData(const char* url,
                                              int32_t pic_count,
                                              int32_t video_count,
                                              int32_t audio_count,
                                              int32_t custom_count,
                                              int32_t magnet_count);
/* Starts the screen-capture tool; finished screenshots come back through `callback`
 * (command 6, the image's path, null user data). */
TRELLIS_EXPORT void initCapture(HostCallback callback);
/* Starts a capture: of an area the user selects when `is_area_capture` is non-zero, else of
 * the whole screen. */
TRELLIS_EXPORT void showCaptureWindow(int32_t is_area_capture);
/* Ends the library's connection to the capture tool; the tool itself keeps running. */
TRELLIS_EXPORT void closeCaptureWindow(void);
/* The capture settings, a JSON object ("kSaveOriginRetain", "kSaveToDeskDefault",
 * "kSaveDefaultPath"); missing keys keep their values. */
TRELLIS_EXPORT void updateCaptureSetting(const char* setting_json);
/* Plays the video of `pickcode` in the video player, starting it when needed. */
TRELLIS_EXPORT void openZelkPlayer(const char* pickcode);
/* Ends the video player. */
TRELLIS_EXPORT void closeVideoPlayer(void);
/* The address of the version information the update window checks. */
TRELLIS_EXPORT void setVersionUpdateUrl(const char* url);
/* The gesture settings, a JSON object; starts the gesture agent Strokely (from the folder of
 * this library) when it does not run, and keeps it running. */
TRELLIS_EXPORT void setMouseGestureConfig(const char* config_json);

/* ---- Exported data ---- */

TRELLIS_EXPORT extern const char kDistributedObjectServerNameKey[];
TRELLIS_EXPORT extern const char kDistributedObjectClientNameKey[];
TRELLIS_EXPORT extern const char kDockClientCaptureAppNameKey[];
TRELLIS_EXPORT extern const char kDockClientCaptureIdentifierKey[];
TRELLIS_EXPORT extern void* captureServerConnection;
TRELLIS_EXPORT extern const char kDistributedObjectServerForDockVideoPlayerNameKey[];
TRELLIS_EXPORT extern const char kDistributedObjectDockClientVideoPlayerNameKey[];
TRELLIS_EXPORT extern const char kDockClientVideoPlayerAppNameKey[];
TRELLIS_EXPORT extern const char kDockClientVideoPlayerIdentifierKey[];
TRELLIS_EXPORT extern const char kPlayVideoInfoKey[];
TRELLIS_EXPORT extern const int32_t messageIDVideoPlayer;
TRELLIS_EXPORT extern void* remoteVideoPlayerClientPort;
TRELLIS_EXPORT extern const char kDistributedObjectServerForDockMsgBoxNameKey[];
TRELLIS_EXPORT extern const char kDistributedObjectDockClientMsgBoxNameKey[];
TRELLIS_EXPORT extern const char kDockClientMsgBoxAppNameKey[];
TRELLIS_EXPORT extern const char kDockClientMsgBoxIdentifierKey[];
TRELLIS_EXPORT extern const char kMsgBoxUnreadMsgsNameKey[];
TRELLIS_EXPORT extern const char kMsgBoxActiveKey[];
TRELLIS_EXPORT extern const int32_t messageID;
TRELLIS_EXPORT extern void* remoteMsgClientPort;
TRELLIS_EXPORT extern const int32_t x_sperator_line;
TRELLIS_EXPORT extern const double kMaxTextLenght;
TRELLIS_EXPORT extern const double kSpace;
TRELLIS_EXPORT extern const double ttspace;
/* Addresses of the product page and the feedback page; taken from the settings at load. */
TRELLIS_EXPORT extern const char* kSupportZelk;
TRELLIS_EXPORT extern const char* kOnLineHelpZelk;

/* ---- Utilities (C forms) ---- */

/* Placement of a popup, parsed from the "wnd_init_param" JSON. */
typedef struct WndParam {
  int64_t x;
  int64_t y;
  int64_t w;
  int64_t h;
  int64_t parent;
  bool is_child;
  bool is_close_on_deactive;
  bool can_resize;
  bool is_center_on_show;
} WndParam;

/* A rectangle or size in points; screen rectangles have their origin at the lower left of the
 * primary screen, y up. */
typedef struct TrellisRect {
  double x;
  double y;
  double width;
  double height;
} TrellisRect;

typedef struct TrellisSize {
  double width;
  double height;
} TrellisSize;

/* Returns non-zero on success; `out` is always fully written (zero where nothing was read). */
TRELLIS_EXPORT int ParseWndInitParam(const char* text, WndParam* out);
/* Frame of the screen under the pointer; zero when there is no answer (see Threads). */
TRELLIS_EXPORT TrellisRect getCurScreenRect(void);

/* Functions that produce text write it NUL-terminated into `buffer` (at most `capacity` bytes,
 * cut when smaller) and return the length the whole text needs, without the terminator, as
 * snprintf does; a negative result means there is no text. */
TRELLIS_EXPORT int getResourceUrl(const char* resource_name, char* buffer, size_t capacity);
TRELLIS_EXPORT int isRetinaScreen(void);
/* One line of text in the regular (bold) system font of `font_size` points, or of the system's
 * own size when `font_size` is 0 or less. */
TRELLIS_EXPORT TrellisSize getTextSize(const char* text, int32_t font_size);
TRELLIS_EXPORT TrellisSize getBoldTextSize(const char* text, int32_t font_size);
/* "1.50KB": two decimals with a decimal point whatever the locale, then the unit. */
TRELLIS_EXPORT int formatSize(double bytes, char* buffer, size_t capacity);
/* Non-zero when version `a` is newer than version `b`. */
TRELLIS_EXPORT int compareVersion(const char* a, const char* b);
TRELLIS_EXPORT void removeFile(const char* path);
TRELLIS_EXPORT int httpToHttps(const char* url, char* buffer, size_t capacity);
TRELLIS_EXPORT int md5(const char* text, char* buffer, size_t capacity);
TRELLIS_EXPORT int getResourceParentDir(char* buffer, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* TRELLIS_TRELLIS_H_ */
