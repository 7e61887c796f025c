#ifndef LUMORA_LUMORA_H_
#define LUMORA_LUMORA_H_

/* liblumora: the image viewer window for chat images. Every function may be called from any
 * host thread; the window itself lives on the thread that iterates the default GLib context. */

#include <stddef.h>
#include <stdint.h>

#include "trellis/export.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The host's callback: (command, NUL-terminated UTF-8 text, its byte length without the NUL).
 * Called on the main thread; the text is valid only during the call. */
typedef void (*ViewerCallback)(int command, const char* data, size_t length);

/* Callback commands, library -> host. */
enum LumoraCommand {
  kLumoraCommandSendImage = 1,        /* forward the current image: its "pics" entry as JSON */
  kLumoraCommandOpenImagePage = 2,    /* open the image's web page: the URL as plain text */
  kLumoraCommandCustomFaceUpdate = 3, /* the user's custom emoticons changed: empty text */
};

/* Results of a forward request, host -> library (MsgBubbleSendImageCallBack). */
enum LumoraSendResult {
  kLumoraSendCancelled = -1,
  kLumoraSendFailed = 0,
  kLumoraSendSucceeded = 1,
};

/* Name of the in-process notification posted when one image has finished loading. */
TRELLIS_EXPORT extern const char* const LUMORA_MODEL_IMAGE_LOADED;
/* Distance in points beyond which a press on a viewer button becomes a drag. */
TRELLIS_EXPORT extern const double kDragDistance;

/* The resource bundle (a folder) every image and the window description are read from. */
TRELLIS_EXPORT void setResourceBundlePath(const char* path);
/* Opens the viewer on the image list `json`; the lengths are not read (texts end at their NUL). */
TRELLIS_EXPORT void showWindow(const char* json,
                               int32_t json_length,
                               const char* cookie,
                               int32_t cookie_length,
                               ViewerCallback callback);
TRELLIS_EXPORT void closeWindow(void);
/* The host's answer to command 1; one of LumoraSendResult. */
TRELLIS_EXPORT void MsgBubbleSendImageCallBack(int result);

/* A bundle image decoded as 32-bit premultiplied-free RGBA, row after row. Returns 1 and sets
 * the size when the resource exists and decodes; the pixels are copied only when `capacity` holds
 * width * height * 4 bytes. Returns 0 otherwise. Main thread. */
TRELLIS_EXPORT int getImage(const char* name,
                            uint8_t* rgba,
                            size_t capacity,
                            int32_t* width,
                            int32_t* height);
/* Sets the bundle image `name` on `image_view`, a QLabel of a host that is a Qt program; returns
 * whether the image was found. Main thread. */
TRELLIS_EXPORT int loadImage(void* image_view, const char* name);
/* Folder of the resource bundle, snprintf-style: returns its full length. */
TRELLIS_EXPORT int getBundle(char* buffer, size_t capacity);
TRELLIS_EXPORT int isAtLeastOS10_10(void);
/* "http://rest" longer than 7 characters becomes "https://rest"; snprintf-style. */
TRELLIS_EXPORT int httpToHttps(const char* url, char* buffer, size_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* LUMORA_LUMORA_H_ */
