/*
 * Carries out the viewer's commands on the selected picture: loading its full size, forwarding,
 * copying, adding it as an emoticon and saving it. A command reads the selected record, then
 * leaves slow network work to a SerialQueue task, whose result returns through postToMain before
 * it touches the window or the model. Such tasks hold a shared cell with this object's address;
 * the destructor empties it, so a late task can tell that the object is gone. A save also shares
 * the window's flags, and isDownloading_ turning false stops it at its next check.
 */
#include "lumora/window/viewer_actions.h"

#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QGuiApplication>
#include <QUrl>

#include "lumora/actions/emoticon_request.h"
#include "lumora/actions/image_file_writer.h"
#include "lumora/actions/image_page_url.h"
#include "lumora/actions/save_file_name.h"
#include "lumora/host/lumora_controller.h"
#include "lumora/model/image_size_cap.h"
#include "lumora/model/images_model.h"
#include "lumora/model/picture_fetch.h"
#include "lumora/widgets/mj_alert_bubble.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/window/canvas_view.h"
#include "lumora/window/hud_view.h"
#include "lumora/window/lumora_window_controller.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/serial_queue.h"
#include "platform/base/settings.h"
#include "platform/net/http_fetch.h"

namespace lumora {
namespace {

constexpr const char* kDownloadQueue = "zelk_download_msg_images";
// 512 * 1,048,576 = 536,870,912 bytes, which still fits 32-bit unsigned arithmetic.
constexpr size_t kMaxSaveBytes = 512u << 20;

std::string cookie() {
  return LumoraController::getInstance().cookie();
}

// The desktop's save dialog; empty when the user cancelled.
QString runSaveDialog(const QString& suggested_name, bool is_gif) {
  QFileDialog dialog(nullptr, QString(), QString(), QString());
  dialog.setObjectName("LumoraSavePanel");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(is_gif ? "GIF (*.gif *.GIF)" : "图片 (*.jpg *.jpeg *.png *.tiff *.bmp)");
  // Added to a name typed without a suffix, so "cat" becomes "cat.jpg". The choice is made before
  // any byte of the file is downloaded.
  dialog.setDefaultSuffix(is_gif ? "gif" : "jpg");
  dialog.selectFile(suggested_name);
  // The dialog blocks here until it is answered. The list is tested as well because first() needs
  // a non-empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return dialog.selectedFiles().first();
}

// The address the probe ended at (after redirects), without its query.
std::string saveAddress(const std::string& o_url) {
  platform::net::FetchRequest probe;
  // HEAD asks for headers only, so the redirects are followed without transferring the picture
  // twice.
  probe.method = "HEAD";
  probe.url = o_url;
  probe.headers = {{"Cookie", cookie()}, {"Cache-Control", "no-cache"}};
  const platform::net::FetchResult answer = platform::net::fetch(probe);
  std::string address =
      answer.arrived() && !answer.effective_url.empty() ? answer.effective_url : o_url;
  // Without a '?' find gives npos and substr keeps the whole address; "a.jpg?w=200" becomes
  // "a.jpg".
  return address.substr(0, address.find('?'));
}

}  // namespace

// Tasks copy the pointer to the cell, not this, so the cell lives as long as the last task that
// holds it, even after the object is destroyed.
ViewerActions::ViewerActions(LumoraWindowController& controller)
    : controller_(controller), self_(std::make_shared<ViewerActions*>(this)) {}

// The cell is a plain pointer without a lock, and tasks test it on the main thread; destruction
// has to happen there too, or a task could pass the test and then use a dead object.
ViewerActions::~ViewerActions() {
  *self_ = nullptr;
}

// The cell is tested when the task runs, not when it is posted, since the viewer may close in
// between.
void ViewerActions::onMain(std::function<void(ViewerActions&)> task) {
  platform::postToMain([self = self_, task = std::move(task)] {
    if (*self) {
      task(**self);
    }
  });
}

// Callable from any thread, but the object must still exist at the call. That is why the queue
// tasks below post to the main thread and test the cell before they call it.
void ViewerActions::showMsg(const QString& text, int type, bool timed) {
  if (platform::isMainThread()) {
    controller_.showMsg(text, type, timed);
    return;
  }
  onMain([text, type, timed](ViewerActions& actions) {
    actions.controller_.showMsg(text, type, timed);
  });
}

// Closes the viewer at the end, so callers return right after it and use no record again.
void ViewerActions::openImagePage(const std::string& o_url) {
  const std::string page = imagePageUrl(platform::Settings::instance().text("kImagePageHost"),
                                        o_url, QDateTime::currentSecsSinceEpoch());
  LumoraController::getInstance().OpenSvg(page);
  controller_.close();
}

void ViewerActions::showOriginImageWhenScaling() {
  const size_t index = controller_.selectionIndex();
  if (index >= controller_.model().images().size()) {
    return;
  }
  const ImageRecord& record = controller_.model().images()[index];
  CanvasView* canvas = controller_.canvas();
  // Goes on only when the picture is drawn wider than it is: 800 wide in a layer of 1000 is
  // fetched, in a layer of 800 it is not. A record that already has its full size is not fetched
  // again.
  if (!(canvas->imageSize().width() < canvas->layerFrame().width()) || record.original) {
    return;
  }
  if (record.is_svg == 1) {
    openImagePage(record.o_url);
    return;
  }
  const std::string current_cookie = cookie();
  if (current_cookie.empty()) {
    return;
  }
  // The callback keeps only the index; the record is looked up again when the answer arrives.
  fetchFullSize(record.o_url, current_cookie,
                [index](ViewerActions& actions, PictureFetch fetched) {
                  if (!fetched.stored) {
                    return;  // silent, as the step before it only scaled
                  }
                  // The record takes the full size even if the user has moved on to another
                  // picture; only the redraw depends on the selection.
                  actions.takeFullSize(index, fetched.stored);
                  LumoraWindowController& window = actions.controller_;
                  if (window.selectionIndex() == index) {
                    // The frame was the one of the picture it replaces, which may have had
                    // another shape (the placeholder).
                    window.showRecordOnCanvas(index);
                    window.adjustCanvasFrameWithIsWindowSizeShouldChange(false);
                  }
                });
}

void ViewerActions::showOrigImage() {
  controller_.updateTimer();
  const size_t index = controller_.selectionIndex();
  if (index >= controller_.model().images().size()) {
    return;
  }
  const ImageRecord& record = controller_.model().images()[index];
  if (record.is_svg == 1) {
    openImagePage(record.o_url);
    return;
  }
  const std::string current_cookie = cookie();
  if (current_cookie.empty()) {
    return;
  }
  // Unlike the fetch on scaling, this one is visible: the loading state, the flag, the status bar
  // and the menu change here, before the fetch, and the callback has to undo them.
  controller_.showLoadingOnCanvas();
  controller_.flags().isLoadOriginImage_ = true;
  controller_.setStatusBarShown(false);
  controller_.setCanvasMenuAttached(false);
  controller_.adjustCanvasFrameWithIsWindowSizeShouldChange(false);
  fetchFullSize(record.o_url, current_cookie,
                [index](ViewerActions& actions, PictureFetch fetched) {
                  LumoraWindowController& window = actions.controller_;
                  // Restored before the outcome or the selection is looked at, so that neither a
                  // failure nor a change of picture leaves the bar and menu off.
                  window.setStatusBarShown(true);
                  window.setCanvasMenuAttached(true);
                  window.flags().isLoadOriginImage_ = false;
                  // There are three endings: a failed request gets a message, a stored picture
                  // goes into the record, and an answer with neither passes without a message.
                  if (fetched.request_failed) {
                    actions.showMsg("网络异常", kHudFailure);
                  } else if (fetched.stored) {
                    resizedSizeWithMaxDimension(kMaxImageDimension,
                                                QSizeF(fetched.stored->pixel_size), "......");
                    actions.takeFullSize(index, fetched.stored);
                  }
                  // The canvas now belongs to another picture and is left alone.
                  if (window.selectionIndex() != index) {
                    return;
                  }
                  // Nothing loads any more: the loading animation gives way to the record's
                  // picture, or to the placeholder when the full size was no picture.
                  if (fetched.request_failed || fetched.stored) {
                    window.showRecordOnCanvas(index);
                  } else {
                    window.showPlaceholderOnCanvas();
                  }
                  window.adjustCanvasFrameWithIsWindowSizeShouldChange(false);
                });
}

// Runs fetchPicture on the queue and done on the main thread. If the viewer is gone by then, done
// is not called at all.
void ViewerActions::fetchFullSize(const std::string& url,
                                  const std::string& cookie,
                                  std::function<void(ViewerActions&, PictureFetch)> done) {
  // Shared ownership keeps the model alive for the queue task, which asks it for the cache folder
  // after the window may have closed. The model must itself be held by a shared_ptr for this.
  std::shared_ptr<ImagesModel> model = controller_.model().shared_from_this();
  platform::SerialQueue::runOnce(
      kDownloadQueue, [this_self = self_, model, url, cookie, done = std::move(done)] {
        PictureFetch fetched = fetchPicture(url, cookie, model->cacheFolder());
        platform::postToMain([this_self, fetched = std::move(fetched), done] {
          if (*this_self) {
            done(**this_self, fetched);
          }
        });
      });
}

// For the main thread, with an index inside images(). Setting original is what stops
// showOriginImageWhenScaling from fetching this record again.
void ViewerActions::takeFullSize(size_t index, std::shared_ptr<const StoredImage> stored) {
  ImageRecord& record = controller_.model().images()[index];
  record.original = true;
  record.image = ImageContent::kFetched;
  record.stored = std::move(stored);
  controller_.setOriginalButtonEnabled(false);
}

void ViewerActions::forwardImage() {
  controller_.updateTimer();
  const std::string info = controller_.model().getOriginInfoForIndex(
      controller_.selectionIndex(), controller_.canvas()->imageSize());
  LumoraController::getInstance().MsgBubbleSendImage(info);
}

void ViewerActions::copytoPasteboard() {
  const QImage shown = controller_.canvas()->currentImage();
  // Returning before clear() keeps what the user had on the clipboard when there is no picture to
  // copy.
  if (shown.isNull()) {
    return;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setImage(shown);
  showMsg("复制成功", kHudSuccess);
}

void ViewerActions::addtoEmoticons() {
  const size_t index = controller_.selectionIndex();
  if (index >= controller_.model().images().size()) {
    return;
  }
  const ImageRecord& record = controller_.model().images()[index];
  const std::string current_cookie = cookie();
  if (current_cookie.empty()) {
    showMsg("请先登录", kHudWarning);
    return;
  }
  const auto body = emoticonFormBody(record.type, record.sha);
  if (!body) {
    showMsg("未知图片类型", kHudWarning);
    return;
  }
  // Built in full before the task starts, so the task works on its own copy and reads neither the
  // record nor the settings.
  const auto request =
      emoticonRequest(platform::Settings::instance().text("kCloudApiHost"), *body, current_cookie);
  platform::SerialQueue::runOnce("zelk_upload_image_as_emoticon", [this_self = self_, request] {
    const platform::net::FetchResult answer = platform::net::fetch(request);
    platform::postToMain([this_self, answer] {
      if (!*this_self) {
        return;
      }
      ViewerActions& actions = **this_self;
      if (!answer.arrived() || answer.body.empty()) {
        actions.showMsg("网络异常", kHudFailure);
        return;
      }
      const EmoticonOutcome outcome = emoticonOutcome(answer.body);
      // The custom faces are refreshed only after a successful addition; the message is shown
      // either way.
      if (outcome.added) {
        LumoraController::getInstance().MsgBubbleUpdateCustomFace();
      }
      actions.showMsg(QString::fromStdString(outcome.message), outcome.hud_type);
    });
  });
}

void ViewerActions::saveImage() {
  controller_.updateTimer();
  // Checked before the dialog, so that nobody picks a file name for a save that cannot start.
  if (cookie().empty()) {
    showMsg("请先登录", kHudWarning);
    return;
  }
  const size_t index = controller_.selectionIndex();
  if (index >= controller_.model().images().size()) {
    return;
  }
  // Copied, not referenced: the dialog runs an event loop, and the selection or the records may
  // change while it is open.
  const std::string o_url = controller_.model().images()[index].o_url;
  const bool is_gif = controller_.canvas()->isAnimated();
  const QString path =
      controller_.runModal([is_gif] { return runSaveDialog(generateFileName(), is_gif); });
  if (path.isEmpty()) {
    return;
  }
  saveActualDownloadImage(path, o_url);
}

void ViewerActions::saveActualDownloadImage(const QString& path, const std::string& o_url) {
  showMsg("下载中...", kHudLoading, false);
  // The task shares the flags, so they outlive the window. The file can still be written after the
  // viewer is gone; only the messages need it.
  auto flags = controller_.sharedFlags();
  flags->isDownloading_ = true;
  platform::SerialQueue::runOnce(kDownloadQueue, [this_self = self_, flags, path, o_url] {
    // The task may have waited in the queue, and the download may have been cancelled meanwhile.
    if (!flags->isDownloading_) {
      return;
    }
    platform::net::FetchRequest request;
    request.url = saveAddress(o_url);
    request.headers = {{"Cookie", cookie()}};
    request.max_body_bytes = kMaxSaveBytes;
    const platform::net::FetchResult answer = platform::net::fetch(request);
    // An error page is no picture: it is never saved under the user's name.
    const bool ok =
        answer.arrived() && answer.status >= 200 && answer.status < 300 && !answer.body.empty();
    if (!ok) {
      platform::postToMain([this_self] {
        if (*this_self) {
          (*this_self)->showMsg("网络异常", kHudFailure);
        }
      });
    }
    if (!flags->isDownloading_) {
      return;
    }
    // Empty data tells the main-thread task that the download failed, which works because ok
    // requires a non-empty body.
    QByteArray data = ok ? QByteArray::fromStdString(answer.body) : QByteArray();
    platform::postToMain([this_self, flags, path, data] {
      // Asked again, as a cancel can come between the posting and the running of this task.
      if (!flags->isDownloading_) {
        return;
      }
      if (data.isEmpty()) {
        flags->isDownloading_ = false;
        return;
      }
      // The writer gets the flag as a question it can repeat, not as a value fixed at the start.
      ImageFileWriter writer([flags] { return flags->isDownloading_.load(); });
      const bool written = writer.SaveDataToFile(path, data);
      if (*this_self) {
        (*this_self)
            ->showMsg(written ? "下载成功" : "下载失败", written ? kHudSuccess : kHudFailure);
      }
      // Cleared last: the writer reads the same flag, and clearing it earlier would look like a
      // cancel.
      flags->isDownloading_ = false;
    });
  });
}

// Only asks; the download flag is left as it is, so acting on the answer is up to the caller. The
// bubble lives on the stack and is read after runModal returns.
bool ViewerActions::confirmCloseWhileDownloading() {
  MJAlertBubble bubble(controller_.window(), "有图片正在下载，是否关闭？");
  controller_.runModal([&bubble] { bubble.show(); });
  return bubble.isOK();
}

}  // namespace lumora
