// LibraryCalls' liblumora part, apart because its entry points share names with libTrellis's.

#include <QString>

#include "lumora/lumora.h"
#include "tools/workbench/event_log.h"
#include "tools/workbench/library_calls.h"

namespace workbench {
namespace {

// A plain function, since the library takes a function pointer and a capturing lambda would not
// convert to one. The data is read by its length, and null is logged as empty text.
void viewerCallback(int command, const char* data, size_t length) {
  EventLog::instance().add(
      "callback",
      QStringLiteral("lumora command=%1 data=%2")
          .arg(command)
          .arg(data ? QString::fromUtf8(data, static_cast<qsizetype>(length)) : QString()));
}

}  // namespace

void LibraryCalls::initViewer() {
  if (!libraries_.lumora().isLoaded()) {
    return;
  }
  const std::string bundle = libraries_.bundlePath();
  call("lumora setResourceBundlePath " + QString::fromStdString(bundle), [this, bundle] {
    // The header's declaration gives the function type and the string gives the entry point; the
    // compiler cannot check that they match.
    lumora<decltype(&::setResourceBundlePath)>("setResourceBundlePath")(bundle.c_str());
  });
}

void LibraryCalls::showViewer(const std::string& images, const std::string& cookie) {
  if (!libraries_.lumora().isLoaded()) {
    EventLog::instance().add("call", "liblumora is not loaded");
    return;
  }
  // simplified() folds line breaks and indentation into single spaces, which keeps the logged
  // request on one line; the cookie is left out of that text.
  call("lumora showWindow " + QString::fromStdString(images).simplified(), [this, images, cookie] {
    lumora<decltype(&::showWindow)>("showWindow")(
        images.c_str(), static_cast<int32_t>(images.size()), cookie.c_str(),
        static_cast<int32_t>(cookie.size()), &viewerCallback);
  });
}

void LibraryCalls::closeViewer() {
  if (libraries_.lumora().isLoaded()) {
    call("lumora closeWindow", [this] { lumora<decltype(&::closeWindow)>("closeWindow")(); });
  }
}

// The workbench passes 1 for sent, 0 for failed and -1 for cancelled.
void LibraryCalls::answerViewerSend(int result) {
  if (libraries_.lumora().isLoaded()) {
    call(QStringLiteral("lumora MsgBubbleSendImageCallBack %1").arg(result), [this, result] {
      lumora<decltype(&::MsgBubbleSendImageCallBack)>("MsgBubbleSendImageCallBack")(result);
    });
  }
}

}  // namespace workbench
