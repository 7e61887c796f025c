#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lumora/lumora.h"

namespace lumora {

class ImagesModel;
class LumoraWindowController;

// The process-wide state of the viewer between the host's calls and the window: the latest
// callback and cookie, the resource bundle, and the one viewer window. Created on first use and
// never destroyed. The three strings and the callback cross threads under one mutex.
class LumoraController {
 public:
  static LumoraController& getInstance();
  LumoraController(const LumoraController&) = delete;
  LumoraController& operator=(const LumoraController&) = delete;

  // Stores the callback and posts the building of model and window to the main thread.
  void show(std::string json, ViewerCallback callback);
  void showOnMainThread(const std::string& json);

  // The cookie without a leading "Cookie: ".
  std::string cookie() const;
  void setCookie(std::string cookie);
  std::string resource_bundle_path() const;
  void setResourceBundlePath(std::string path);

  void close();  // main thread
  void MsgBubbleSendImage(const std::string& info);
  void OpenSvg(const std::string& url);
  void MsgBubbleUpdateCustomFace();
  void MsgBubbleSendImageCallBack(int result);  // main thread
  void DoCallBack(int command, const std::string& data);
  void DoCallBack(int command);

  // The viewer of the latest request, possibly closed; null before the first. Main thread.
  LumoraWindowController* imageViewController() const { return imageViewController_.get(); }

 private:
  LumoraController() = default;
  // Keeps `replaced` until the first picture of `model` has loaded (no longer than the next idle
  // moment when the list has no picture), then releases it in the main loop's next idle moment.
  void releaseAfterFirstPicture(std::unique_ptr<LumoraWindowController> replaced,
                                const ImagesModel* model);
  void releaseReplacedWhenIdle();

  ViewerCallback callback() const;

  mutable std::mutex mutex_;
  ViewerCallback callback_ = nullptr;
  std::string cookie_;
  std::string resource_bundle_path_;
  std::unique_ptr<LumoraWindowController> imageViewController_;  // main thread
  // The viewers new requests replaced, closed, until the new viewer's first picture is on the
  // screen: tearing a window down takes milliseconds the new request needs. Main thread.
  std::vector<std::unique_ptr<LumoraWindowController>> replaced_;
  int first_picture_observer_ = 0;
};

}  // namespace lumora
