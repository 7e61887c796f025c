#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

#include "lumora/model/picture_fetch.h"

namespace lumora {

class LumoraWindowController;

// The actions on the current image that reach beyond the window: the full-size picture, the
// image page of SVG pictures, forwarding, copying, adding as emoticon and saving. Requests run on
// queues of their own; their results come back to the main thread and are dropped once the
// window controller is gone.
class ViewerActions {
 public:
  explicit ViewerActions(LumoraWindowController& controller);
  ~ViewerActions();
  ViewerActions(const ViewerActions&) = delete;
  ViewerActions& operator=(const ViewerActions&) = delete;

  void showOrigImage();
  void showOriginImageWhenScaling();
  void forwardImage();
  void copytoPasteboard();
  void addtoEmoticons();
  void saveImage();
  // Asks whether to close while a save runs; true when the user confirmed.
  bool confirmCloseWhileDownloading();

 private:
  void openImagePage(const std::string& o_url);
  void saveActualDownloadImage(const QString& path, const std::string& o_url);
  // GETs the picture at `url` on a queue of its own; `done` runs on the main thread while this
  // object exists.
  void fetchFullSize(const std::string& url,
                     const std::string& cookie,
                     std::function<void(ViewerActions&, PictureFetch)> done);
  // The record at `index` takes the full-size picture.
  void takeFullSize(size_t index, std::shared_ptr<const StoredImage> stored);
  // Runs `task` on the main thread if this object still exists then.
  void onMain(std::function<void(ViewerActions&)> task);
  void showMsg(const QString& text, int type, bool timed = true);

  LumoraWindowController& controller_;
  std::shared_ptr<ViewerActions*> self_;
};

}  // namespace lumora
