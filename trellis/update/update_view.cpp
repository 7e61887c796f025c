/*
 * Drives the update window as a state machine over type_: 0 idle, 3 checking, 1 nothing newer, 2
 * newer version found, 4 check failed, 5 downloading, 6 stopped or failed, 7 ready to install.
 * updateView() asks for the address, setUpdateUrl() fetches the version JSON, and parserData()
 * picks state 1 or 2. From state 2, ok() streams the installer into an InstallerFile, whose commit
 * leads to state 7, where ok() records the path and ends the application. Callbacks hold the view
 * by QPointer and compare state or task before acting, since the window may have closed or started
 * another download meanwhile.
 */
#include "trellis/update/update_view.h"

#include <QPointer>
#include <QScrollBar>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cinttypes>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/base/settings.h"
#include "platform/ui/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/overlay_scroll_bar.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/base/text_utilities.h"
#include "trellis/core/controller.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/three_state_button.h"
#include "trellis/update/download_task.h"
#include "trellis/update/download_task_controller.h"
#include "trellis/update/installer_file.h"
#include "trellis/update/update_state_layout.h"
#include "trellis/update/upgrade_preferences.h"
#include "trellis/update/version_controller.h"
#include "trellis/update/version_info.h"
#include "trellis/update/version_view_parts.h"

namespace trellis {
namespace {

// Short forms for the frame arithmetic below; the view has one fixed size, so frames are computed
// from these and not from the current bounds.
constexpr double W = UpdateView::kLayout.width;
constexpr double H = UpdateView::kLayout.height;
constexpr double kRadius = 10;
constexpr double kRowGap = 8;
const QColor kSoftWhite(255, 255, 255, 204);
const QColor kNotesColor(51, 51, 51);

QString text(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QString format(const char* pattern, const std::string& value) {
  return text(pattern).arg(QString::fromStdString(value));
}

// A successful answer carries the installer; anything else (an error page) is no installer.
bool isSuccess(long status) {
  return status >= 200 && status < 300;
}

}  // namespace

UpdateView::UpdateView(const QRectF& frame) : BaseView(frame) {}

// Both tasks can outlive the view. The installer download is cancelled through the pointer held
// here; the check is held only weakly, so there is something to remove only while lock() still
// finds it.
UpdateView::~UpdateView() {
  clearQueueOpration();
  if (auto version_task = version_task_.lock()) {
    DownloadTaskController::getInstance().removeTask(version_task);
  }
}

// Builds all the controls once; later states only show, hide, retitle and move them. It must run
// before any call that changes the state, because layoutBasedType() uses these pointers unchecked.
void UpdateView::initView() {
  closeButton_ = makeVersionCloseButton(this);
  connect(closeButton_, &PushButton::clicked, this, &UpdateView::close);

  btnCancel_ = new ThreeStateButton(QRectF(W - 110, 20, 90, 26), this);
  btnCancel_->setRadius(4);
  btnCancel_->setTitle(text("取消"));
  connect(btnCancel_, &PushButton::clicked, this, &UpdateView::cancel);

  btnOK_ = new ThreeStateButton(QRectF(W - 220, 20, 90, 26), this);
  btnOK_->setStyle(ThreeStateButton::kBlue);
  btnOK_->setRadius(4);
  btnOK_->setBordered(false);
  btnOK_->setTitle(text("立即更新"));
  connect(btnOK_, &PushButton::clicked, this, &UpdateView::ok);

  btnCancel2_ = new ThreeStateButton(QRectF((W - 280) / 2, 30, 280, 50), this);
  btnCancel2_->setTitle(text("取消"));
  btnCancel2_->setTitleFontSize(16);
  connect(btnCancel2_, &PushButton::clicked, this, &UpdateView::cancel);

  const QString checking = text("正在检查新版本...");
  const double headline_height = getTextSize(checking.toStdString(), 24).height();
  // A first position only: placeHeadline() measures and places the headline again for each state.
  updateInfo_ =
      new CustomFixedLabel(QRectF(0, H - headline_height - 180, W, headline_height), this);
  updateInfo_->setFont(ui::systemFont(24));
  updateInfo_->setTextColor(Qt::white);
  updateInfo_->setText(checking);

  const double line16 = getTextSize("0", 16).height();
  versionLabel_ = new CustomFixedLabel(QRectF(0, 0, W, line16), this);
  versionLabel_->setFont(ui::systemFont(16));
  versionLabel_->setTextColor(kSoftWhite);

  tipView_ = new ui::View(QRectF(0, 0, W, line16), this);
  const double line14 = getTextSize("0", 14).height();
  // Centres the 14-point line in a row that is as high as a 16-point line.
  const double row_y = (line16 - line14) / 2;
  // The width of 10 is provisional; fillVersionRow() sets the real one once the version texts are
  // known.
  newVersionLabel_ = new CustomFixedLabel(QRectF(0, row_y, 10, line14), tipView_);
  currentVersionLabel_ = new CustomFixedLabel(QRectF(0, row_y, 10, line14), tipView_);
  for (CustomFixedLabel* label : {newVersionLabel_, currentVersionLabel_}) {
    label->setFont(ui::systemFont(14));
    label->setTextColor(kSoftWhite);
    label->setSelectable(true);
  }
  websiteLabel_ = makeVersionLink(text("进入官网"), 14, row_y, line14, tipView_);
  connect(websiteLabel_, &CustomLabel::clicked, this, &UpdateView::enterWebsite);
  onlineHelpLabel_ = makeVersionLink(text("在线帮助"), 14, row_y, line14, tipView_);
  connect(onlineHelpLabel_, &CustomLabel::clicked, this, &UpdateView::onlineHelp);

  scrollView_ = new ui::View(QRectF(30, H - 364, W - 60, 124), this);
  textView_ = new QTextBrowser(scrollView_);
  textView_->setFrameShape(QFrame::NoFrame);
  textView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  new ui::OverlayScrollBar(textView_);
  textView_->setLineWrapMode(QTextEdit::WidgetWidth);
  // A click on a link must not make the text area load that address in place of the notes.
  textView_->setOpenLinks(false);
  // The viewport fills no background of its own, so what paintEvent() draws shows behind the
  // notes.
  textView_->viewport()->setAutoFillBackground(false);
  textView_->setStyleSheet("QTextBrowser { background: transparent; color: rgb(51, 51, 51); }");
  auto* notes_layout = new QVBoxLayout(scrollView_);
  notes_layout->setContentsMargins(0, 0, 0, 0);
  notes_layout->addWidget(textView_);

  processLabel_ = new CustomFixedLabel(QRectF(0, H - 265 - line16, W, line16), this);
  processLabel_->setFont(ui::systemFont(16));
  processLabel_->setTextColor(Qt::gray);

  // setType() lays out only when the state changes, so the initial state needs this direct call.
  layoutBasedType();
}

// Starts a check, but only from the idle state.
void UpdateView::updateView() {
  if (type_ != 0) {
    return;  // shown as it is: a check or a download goes on
  }
  // State 3 comes before the request because setUpdateUrl() accepts an address in that state
  // alone; an answer given during the call would otherwise be dropped.
  setType(3);
  VersionController::getInstance().getVersionUpdateUrl();
}

// An address that arrives in another state, for example after close() has set 0, is logged and
// ignored.
void UpdateView::setUpdateUrl(const std::string& address) {
  platform::logf("Dorv：[Version]setUpdateUrl type_=%d, url=%s", type_, address.c_str());
  if (type_ == 3) {
    checkUpdate(address);
  }
}

// Runs one check at a time: a check still under way is removed before the new one is added.
void UpdateView::checkUpdate(const std::string& address) {
  platform::logf("Dorv：[Version]uploadurl: %s", address.c_str());
  if (auto previous = version_task_.lock()) {
    DownloadTaskController::getInstance().removeTask(previous);
  }
  auto task = DownloadTask::initWithURLString(address);
  // The version answer is a small JSON text; a huge one is refused, not held.
  task->setMaxBodyBytes(
      static_cast<size_t>(platform::Settings::instance().number("kMaxJsonAnswerBytes")));
  QPointer<UpdateView> view(this);
  task->setDownloadTaskResposeBlock([view](DownloadTask& done) {
    std::optional<platform::Json> json = platform::parseJson(done.data());
    if (json && !json->is_object() && !json->is_array()) {
      json.reset();  // a bare scalar is no version information
    }
    // Holds the task for the rest of its own callback, as removeTask() may let go of another
    // reference to it. The removal happens even when the view is gone.
    auto self = done.shared_from_this();
    if (view) {
      view->getVersionInfoDidFinished(std::move(json));
    }
    DownloadTaskController::getInstance().removeTask(self);
  });
  version_task_ = task;
  DownloadTaskController::getInstance().addTask(task);
}

// Hands the answer to the main thread, where widgets may be touched. The view is tested again
// there, since it can be destroyed between the post and the call.
void UpdateView::getVersionInfoDidFinished(std::optional<platform::Json> json) {
  platform::logf("Dorv：[Version] getVersionInfoDidFinished json = %s",
                 json ? platform::dumpJson(*json).c_str() : "(null)");
  QPointer<UpdateView> view(this);
  platform::postToMain([view, json = std::move(json)] {
    if (view) {
      view->getVersionInfoDidFinishedOnMainThread(json);
    }
  });
}

void UpdateView::getVersionInfoDidFinishedOnMainThread(const std::optional<platform::Json>& json) {
  if (type_ != 3) {
    return;  // the window was closed (or moved on) while the answer travelled
  }
  // On success parserData() has already chosen state 1 or 2; only an unusable answer is left to
  // turn into state 4.
  if (!parserData(json)) {
    setType(4);
    platform::logf("Dorv：[Version] 获取检测版本更新信息失败：%s",
                   json ? platform::dumpJson(*json).c_str() : "(null)");
  }
}

// Returns false only when there is no JSON or it holds no version information. An answer that
// offers nothing newer is a success too: it sets state 1 and returns true.
bool UpdateView::parserData(const std::optional<platform::Json>& json) {
  if (!json) {
    return false;
  }
  const std::optional<VersionInfo> info = VersionInfo::parse(*json);
  if (!info) {
    return false;
  }
  new_version_ = info->version_code;
  const bool newer = compareVersion(new_version_, Controller::getInstance().browserVersion());
  dmg_url_ = info->version_url;
  dmg_size_ = info->version_size;
  // Two copies with different lives: dmg_size_ may be replaced by the length the server reports
  // and serves the progress display, while announced_size_ keeps the figure of the version
  // information and is what the finished download is measured against.
  announced_size_ = info->version_size;
  if (!newer) {
    setType(1);
    return true;
  }
  // The layout for state 2 gives tipView_ its frame before the row is centred in it; the texts in
  // turn must be set before fillVersionRow() measures them.
  setType(2);
  newVersionLabel_->setText(format("最新版本：%1", new_version_));
  currentVersionLabel_->setText(format("当前版本：%1", Controller::getInstance().browserVersion()));
  textView_->setPlainText(QString::fromStdString(info->version_desc));
  fillVersionRow();
  return true;
}

// Widens the two version labels to their texts, then centres all four items as one row. The links
// keep the width they were made with.
void UpdateView::fillVersionRow() {
  for (CustomFixedLabel* label : {newVersionLabel_, currentVersionLabel_}) {
    QRectF frame = label->frame();
    frame.setWidth(versionRowItemWidth(label->text(), 14));
    label->setFrame(frame);
  }
  centerVersionRow({newVersionLabel_, currentVersionLabel_, websiteLabel_, onlineHelpLabel_},
                   tipView_->frame().width(), kRowGap);
  // The separators are painted from these frames, so moving the labels calls for a repaint.
  update();
}

// The one place that changes type_. Setting the current state again does nothing, so a progress
// text already on show is not reset. It touches widgets and belongs on the main thread.
void UpdateView::setType(int32_t n) {
  platform::logf("Dorv：[Version] current type is %d, type = %d", type_, n);
  if (n == type_) {
    return;
  }
  type_ = n;
  layoutBasedType();
}

// Applies the table's row for the current state to every optional part, so nothing carries over
// from the state before. A hidden button or label keeps its old text, which is set afresh when it
// is next shown.
void UpdateView::layoutBasedType() {
  const UpdateStateLayout& layout = UpdateStateLayout::forType(type_);
  const auto applyButton = [](ThreeStateButton* button, const char* title) {
    button->setVisible(title != nullptr);
    if (title) {
      button->setTitle(text(title));
    }
  };
  applyButton(btnOK_, layout.ok_title);
  applyButton(btnCancel_, layout.cancel_title);
  applyButton(btnCancel2_, layout.cancel2_title);
  updateInfo_->setText(text(layout.headline));

  using Line = UpdateStateLayout::VersionLine;
  versionLabel_->setVisible(layout.version_line != Line::kHidden);
  if (layout.version_line == Line::kCurrentVersion) {
    versionLabel_->setText(format("当前版本：%1", Controller::getInstance().browserVersion()));
  } else if (layout.version_line == Line::kDownloadDone) {
    versionLabel_->setText(text("已经下载完成，请点击\"立即安装\""));
  }
  tipView_->setVisible(layout.link_row);
  scrollView_->setVisible(layout.release_notes);
  processLabel_->setVisible(layout.progress_text != nullptr);
  if (layout.progress_text) {
    processLabel_->setText(text(layout.progress_text));
  }
  // Comes after the headline's text is set, because its height is measured from that text.
  placeHeadline(layout);
  update();
}

// Places the headline by its measured height and the version line relative to it. For a 30-high
// headline y is H - 178 when raised and H - 210 otherwise.
void UpdateView::placeHeadline(const UpdateStateLayout& layout) {
  const double height = getTextSize(updateInfo_->text().toStdString(), 24).height();
  const double y = H - height - (layout.raised ? 148 : 180);
  updateInfo_->setFrame(QRectF(0, y, W, height));
  const double line = versionLabel_->frame().height();
  const QRectF version_frame(0, y - (layout.raised ? 10 : 20) - line, W, line);
  versionLabel_->setFrame(version_frame);
  // The version line and the link row share one frame, so a state should show at most one of them.
  tipView_->setFrame(version_frame);
}

// The blue button's action depends on the state: start in 2, try again in 6, install in 7.
// Elsewhere it does nothing.
void UpdateView::ok() {
  switch (type_) {
    case 2:
      fprogress_ = 0;
      // State 5 is set before the download starts, because startInstallerDownload() may fall back
      // to 6 at once when no save path exists; in the other order that 6 would be overwritten. The
      // same holds for the retry below.
      setType(5);
      downloadNewVersion();
      break;
    case 6:
      setType(5);
      reDownloadNewVersion();
      break;
    case 7:
      if (dmg_save_path_.empty()) {
        platform::logf("DownloadDmgFile==>自动升级： 下载保存的文件地址为空");
        break;
      }
      if (!UpgradePreferences::record(dmg_save_path_)) {
        // Ending now would lose the upgrade: the host would not know where the image is.
        platform::logf("[Version] cannot record the installer path; the application keeps running");
        break;
      }
      // Reached only after the path has been recorded.
      ui::terminateApplication();
      break;
    default:
      break;
  }
}

// While downloading, this stops the transfer but leaves the window open in state 6, from which
// ok() can try again. In the other states it closes the window.
void UpdateView::cancel() {
  if (type_ == 5) {
    // With state 6 set, progress reports already queued for the main thread are dropped when they
    // run.
    setType(6);
    stopDownloadNewVersion();
    return;
  }
  close();
}

// Ends the check and the download and returns to state 0, so that a late version answer is ignored
// and the next updateView() begins a new check.
void UpdateView::close() {
  stopDownloadNewVersion();
  clearQueueOpration();
  if (auto version_task = version_task_.lock()) {
    DownloadTaskController::getInstance().removeTask(version_task);
  }
  setType(0);
  window()->close();
}

void UpdateView::enterWebsite() {
  VersionController::getInstance().enterWebsite();
  // This is the window's own close(), not UpdateView::close(), so the method itself stops no
  // download and leaves type_ alone.
  window()->close();
}

void UpdateView::onlineHelp() {
  VersionController::getInstance().onlineHelp();
  window()->close();
}

// Drops what belongs to the current download. The cancelled task stays in download_task_ until
// another replaces it.
void UpdateView::clearQueueOpration() {
  fprogress_ = 0;
  // A new download must not install the image of an earlier one.
  dmg_save_path_.clear();
  if (download_task_) {
    download_task_->setCancel();
    download_task_->clearData();
  }
}

// Only an empty address counts as invalid here; whether it parses and yields a file name is found
// out in startInstallerDownload().
bool UpdateView::isDmgURLValid() const {
  platform::logf("isDmgURLValid: str_dmg_url_:%s ", dmg_url_.c_str());
  return !dmg_url_.empty();
}

void UpdateView::downloadNewVersion() {
  // Must come first: it cancels the task that download_task_ still points to, before the pointer
  // is replaced.
  clearQueueOpration();
  if (!isDmgURLValid()) {
    return;
  }
  download_task_ = DownloadTask::initWithURL(httpToHttps(dmg_url_));
  limitToAnnouncedSize(*download_task_);
  startInstallerDownload(true);
}

// Keeps the cancelled task, since reDownloadNewVersion() reads the address and the size from it.
void UpdateView::stopDownloadNewVersion() {
  if (isDmgURLValid() && download_task_) {
    download_task_->setCancel();
    download_task_->clearData();
  }
}

// Tries again after a stop or a failure. It needs the earlier task, and without one it does
// nothing.
void UpdateView::reDownloadNewVersion() {
  if (!isDmgURLValid() || !download_task_) {
    return;
  }
  if (download_task_->fileSize() <= 0) {
    // Stopped before the server told the image's size: a range up to it would ask for nothing
    // ("bytes=0-0" is one byte), so the image is fetched whole again.
    downloadNewVersion();
    return;
  }
  // Stopping removed what was written, so the continuation asks for the whole image again.
  auto continuation = DownloadTask::initWithURL(download_task_->getURL(), download_task_->data(),
                                                download_task_->fileSize());
  // The continuation was built from the old task, so the old one can be let go only now. From here
  // on its late callbacks fail the comparison with download_task_.
  download_task_ = std::move(continuation);
  limitToAnnouncedSize(*download_task_);
  // No size callback this time: the size is known from the earlier attempt, and the status is
  // still checked when the download finishes.
  startInstallerDownload(false);
}

// Wires the task to its file and callbacks and starts it. start() comes last, so that no byte or
// failure can arrive before there is something to receive it.
void UpdateView::startInstallerDownload(bool with_size) {
  const std::optional<std::string> path = InstallerFile::savePathFor(download_task_->getURL());
  if (!path) {
    // Nothing could be kept: the image is not fetched at all.
    platform::logf("[Version] installer address %s has no usable file name; nothing saved",
                   download_task_->getURL().c_str());
    setType(6);
    return;
  }
  auto file = std::make_shared<InstallerFile>(*path);
  // Kept weakly: the task owns the file through its body sink. Once the last owner lets go without
  // a commit, the file's destructor removes the temporary file.
  installer_file_ = file;
  download_task_->setBodySink(std::move(file));
  attachDownloadCallbacks(*download_task_, with_size);
  QPointer<UpdateView> view(this);
  download_task_->setWriteFailureBlock(
      [view, path = *path](DownloadTask& failed, const std::string& reason) {
        // Compares addresses so that a failing earlier task cannot stop the download that replaced
        // it.
        if (view && view->download_task_.get() == &failed) {
          view->onInstallerNotSaved(path, reason);
        }
      });
  download_task_->start();
}

void UpdateView::limitToAnnouncedSize(DownloadTask& task) const {
  // A body past the announced size is no installer: it is cut off, never held without end.
  const auto held = static_cast<int64_t>(task.data().size());
  // With 1000 bytes announced and 200 held, 800 more are allowed. Without an announced size no
  // limit is set here.
  if (announced_size_ > held) {
    task.setMaxBodyBytes(static_cast<size_t>(announced_size_ - held));
  }
}

// Installs the size, progress and completion callbacks; the size callback is added only for a
// fetch that starts from nothing.
void UpdateView::attachDownloadCallbacks(DownloadTask& task, bool with_size) {
  QPointer<UpdateView> view(this);
  if (with_size) {
    // A strong reference stored in the task's own callback would form a cycle and keep the task
    // alive.
    std::weak_ptr<DownloadTask> weak_task = task.shared_from_this();
    task.setGetFileSizeBlock([view, weak_task](int64_t length) {
      // An error page is no installer: the download fails (silently, as every failure does).
      if (auto answered = weak_task.lock(); answered && !isSuccess(answered->responseStatus())) {
        platform::logf("[Version] installer download answered status %ld",
                       answered->responseStatus());
        answered->setCancel();
        answered->clearData();
        return;
      }
      platform::postToMain([view, length] {
        if (view) {
          view->dmg_size_ = length;
        }
      });
    });
  }
  // Identifies the task that reports, so the update can tell whether it is still the current one;
  // weak for the same reason as above.
  std::weak_ptr<DownloadTask> reporting = task.shared_from_this();
  task.setProgressBlock([view, reporting](double received) {
    platform::postToMain([view, reporting, received] {
      // A stop or a new download can come between the report and this update: a stopped
      // window keeps its line, and an earlier download's bytes are not this one's.
      if (view && view->type_ != 6 && view->download_task_ == reporting.lock()) {
        view->onDownloadProgress(received);
      }
    });
  });
  task.setDownloadTaskResposeBlock([view](DownloadTask& done) {
    if (view) {
      view->onDownloadFinished(done);
    }
  });
}

// Updates the progress line. With 1000 bytes in total, 256 received give 0.256 and the text shows
// 25%.
void UpdateView::onDownloadProgress(double received) {
  // Without an announced size there is no fraction to show: the amount so far stands instead.
  const bool total_known = dmg_size_ > 0;
  const float f = total_known ? static_cast<float>(received / static_cast<double>(dmg_size_)) : 0;
  platform::logf("fprogress: %f,  dmg_size: %" PRId64, static_cast<double>(f), dmg_size_);
  // No download is on show in these states, so a late report must not change anything.
  if (type_ == 0 || type_ == 1 || type_ == 2) {
    return;
  }
  fprogress_ = f;
  update();
  const QString version = QString::fromStdString(new_version_);
  if (!total_known) {
    processLabel_->setText(
        text("正在下载新版本(%1)：%2").arg(version, QString::fromStdString(formatSize(received))));
    return;
  }
  // One pass: a version text holding "%2" is not filled in again.
  const int percent = static_cast<int>(std::trunc(std::min(f, 1.0f) * 100));
  processLabel_->setText(
      text("正在下载新版本(%1)：%2%3").arg(version, QString::number(percent), QStringLiteral("%")));
}

// Decides whether a finished transfer is the installer. Status and length are checked before the
// commit, because the commit replaces whatever lies under the final name.
void UpdateView::onDownloadFinished(DownloadTask& task) {
  // Takes a strong reference, so that the file lasts through the checks and the commit even if the
  // task drops its sink.
  const std::shared_ptr<InstallerFile> file = installer_file_.lock();
  if (!file) {
    return;
  }
  if (!isSuccess(task.responseStatus())) {
    platform::logf("[Version] installer download answered status %ld; nothing saved",
                   task.responseStatus());
    file->discard();
    return;
  }
  // An answer of another length than the version information announced is not the installer
  // (an error page served as 200, a cut or padded file): it is never offered for installing.
  if (announced_size_ > 0 && task.receivedBytes() != announced_size_) {
    platform::logf("[Version] installer download of %" PRId64 " bytes is not the announced %" PRId64
                   " bytes; nothing saved",
                   task.receivedBytes(), announced_size_);
    // The window shows the download stopped once no half file is left.
    QPointer<UpdateView> view(this);
    file->discard([view] {
      // The removal ends later on the main thread; a window closed or stopped by then keeps its
      // state.
      if (view && view->type_ == 5) {
        view->setType(6);
      }
    });
    return;
  }
  QPointer<UpdateView> view(this);
  std::weak_ptr<DownloadTask> written = task.shared_from_this();
  // The callback owns the file, so its path and failure reason can still be read when the outcome
  // arrives; the task is held weakly and serves only for the comparison.
  file->commit([view, written, file](bool saved) {
    // The image belongs to the download still shown, not to one the user has replaced.
    if (!view || view->download_task_ != written.lock()) {
      return;
    }
    if (!saved) {
      view->onInstallerNotSaved(file->path(), file->failureReason());
      return;
    }
    platform::logf("strpath: %s", file->path().c_str());
    view->dmg_save_path_ = file->path();
    // "立即安装" is offered only for an image that lies whole on disk.
    if (view->type_ == 5) {
      view->setType(7);
    }
  });
}

// Moves a running download to state 6, where the user can try again. In any other state the
// failure is only logged, so a window closed meanwhile stays idle.
void UpdateView::onInstallerNotSaved(const std::string& path, const std::string& reason) {
  platform::logf("[Version] the installer could not be saved as %s (%s); nothing to install",
                 path.c_str(), reason.c_str());
  if (type_ == 5) {
    setType(6);
  }
}

// Draws the background beneath the child controls. The banner follows the same raised flag as
// placeHeadline(), so picture and headline change together.
void UpdateView::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  canvas.fillRect(bounds(), Qt::white);
  const UpdateStateLayout& layout = UpdateStateLayout::forType(type_);
  if (layout.raised) {
    paintVersionBanner(canvas, getImage("about_bg_mac_low.png"), QRectF(0, H - 220, W, 220),
                       kRadius);
  } else {
    paintVersionBanner(canvas, getImage("about_bg_mac.png"), QRectF(0, 110, W, H - 110), kRadius);
  }
  // Separators are drawn in state 2 alone, where parserData() has filled the row and its frames
  // are final.
  if (type_ == 2) {
    // The row's items are placed in tipView_: move their frames into this view.
    const QPointF row(tipView_->frame().x(), tipView_->frame().y());
    // Three separators for four items: none follows the last link.
    paintSeparatorsAfter(canvas, {newVersionLabel_->frame().translated(row),
                                  currentVersionLabel_->frame().translated(row),
                                  websiteLabel_->frame().translated(row)});
  }
}

}  // namespace trellis
