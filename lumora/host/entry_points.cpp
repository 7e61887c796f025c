// The exported C functions of liblumora. Each copies its arguments and returns at once; window
// work is posted to the main thread.

#include <QLabel>
#include <QPixmap>

#include <cstring>
#include <string>

#include "lumora/host/lumora_controller.h"
#include "lumora/host/lumora_resources.h"
#include "lumora/lumora.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/ui/application.h"
#include "trellis/base/text_utilities.h"

namespace {

lumora::LumoraController& controller() {
  return lumora::LumoraController::getInstance();
}

}  // namespace

extern "C" {

TRELLIS_EXPORT void setResourceBundlePath(const char* path) {
  controller().setResourceBundlePath(platform::hostText(path));
}

TRELLIS_EXPORT void showWindow(const char* json,
                               int32_t,
                               const char* cookie,
                               int32_t,
                               ViewerCallback callback) {
  std::string cookie_text = platform::hostText(cookie);
  platform::logf("[lumora] showWindow logined = %s", cookie_text.empty() ? "false" : "true");
  // Stored before show() posts its task, so the viewer built there can already read this cookie.
  controller().setCookie(std::move(cookie_text));
  controller().show(platform::hostText(json), callback);
}

TRELLIS_EXPORT void closeWindow(void) {
  ui::postUiTask([] { controller().close(); });
}

TRELLIS_EXPORT void MsgBubbleSendImageCallBack(int result) {
  // The result is captured by value because the task runs after this call has returned.
  ui::postUiTask([result] { controller().MsgBubbleSendImageCallBack(result); });
}

// Returns 1 once the image is decoded, even if no pixels were copied. With a null or too small
// buffer the width and height are still set, so a caller can ask for the size first and call
// again. A 100 x 50 image needs 20000 bytes.
TRELLIS_EXPORT int getImage(const char* name,
                            uint8_t* rgba,
                            size_t capacity,
                            int32_t* width,
                            int32_t* height) {
  if (!ui::ensureApplication()) {
    return 0;
  }
  // The conversion fixes the byte order to R, G, B, A whatever format the file was decoded to; a
  // null image stays null.
  const QImage image =
      lumora::getImage(platform::hostText(name)).convertToFormat(QImage::Format_RGBA8888);
  if (image.isNull()) {
    return 0;
  }
  if (width) {
    *width = image.width();
  }
  if (height) {
    *height = image.height();
  }
  const size_t row = static_cast<size_t>(image.width()) * 4;
  if (rgba && capacity >= row * static_cast<size_t>(image.height())) {
    // Copying by scan line packs the rows at exactly four bytes a pixel, independent of the stride
    // QImage uses.
    for (int y = 0; y < image.height(); ++y) {
      std::memcpy(rgba + row * y, image.constScanLine(y), row);
    }
  }
  return 1;
}

// The pointer must be a QLabel: the cast from void* can't check it. The label is changed directly
// and not through a posted task, so the call belongs on the main thread. When the image is missing
// the label keeps its old picture.
TRELLIS_EXPORT int loadImage(void* image_view, const char* name) {
  auto* label = static_cast<QLabel*>(image_view);
  if (!label || !ui::ensureApplication()) {
    return 0;
  }
  const QImage image = lumora::getImage(platform::hostText(name));
  if (image.isNull()) {
    return 0;
  }
  label->setPixmap(QPixmap::fromImage(image));
  return 1;
}

TRELLIS_EXPORT int getBundle(char* buffer, size_t capacity) {
  // The path is a copy taken under the controller's lock, and the temporary lives until the
  // copying is done.
  return platform::copyToHostBuffer(controller().resource_bundle_path(), buffer, capacity);
}

TRELLIS_EXPORT int isAtLeastOS10_10(void) {
  return lumora::isAtLeastOS10_10() ? 1 : 0;
}

TRELLIS_EXPORT int httpToHttps(const char* url, char* buffer, size_t capacity) {
  return platform::copyToHostBuffer(trellis::httpToHttps(platform::hostText(url)), buffer,
                                    capacity);
}

const char* const LUMORA_MODEL_IMAGE_LOADED = "LUMORA_MODEL_IMAGE_LOADED";
const double kDragDistance = 5.0;

}  // extern "C"
