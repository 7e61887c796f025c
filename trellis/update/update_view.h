#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/json_reader.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

class QTextBrowser;

namespace ui {
class View;
}

namespace trellis {

class CustomFixedLabel;
class CustomLabel;
class DownloadTask;
class ImageButton;
class InstallerFile;
class ThreeStateButton;
struct UpdateStateLayout;

// Content of the update window: checks the version information the host points it at, shows
// the release notes, downloads the installer image with a percentage, stops and restarts the
// download, and on "立即安装" records the image for the host and ends the application.
// Its state (type_) decides what it shows; see UpdateStateLayout.
class UpdateView : public BaseView {
  Q_OBJECT

 public:
  // Centred, 538 × 410 with rounded corners; the gesture agent knows it by its title.
  static constexpr DialogLayout kLayout{.width = 538,
                                        .height = 410,
                                        .title = "在线更新",
                                        .location = 0,
                                        .radius = 10.0};

  ~UpdateView() override;

  int32_t type() const { return type_; }
  float fprogress() const { return fprogress_; }
  int64_t dmgSize() const { return dmg_size_; }
  const std::string& dmgSavePath() const { return dmg_save_path_; }
  const std::string& newVersion() const { return new_version_; }
  const std::string& dmgUrl() const { return dmg_url_; }
  const DownloadTask* downloadTask() const { return download_task_.get(); }

  void setUpdateUrl(const std::string& address);
  void checkUpdate(const std::string& address);
  // `json` is none when the answer was not JSON.
  void getVersionInfoDidFinished(std::optional<platform::Json> json);
  bool parserData(const std::optional<platform::Json>& json);
  void setType(int32_t n);
  void layoutBasedType();

  // Button and link actions.
  void ok();
  void cancel();
  void close();
  void enterWebsite();
  void onlineHelp();

  void downloadNewVersion();
  void stopDownloadNewVersion();
  void reDownloadNewVersion();
  void clearQueueOpration();
  bool isDmgURLValid() const;

 protected:
  explicit UpdateView(const QRectF& frame);

  // BaseView:
  void initView() override;
  void updateView() override;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  void getVersionInfoDidFinishedOnMainThread(const std::optional<platform::Json>& json);
  // Sets the task's body limit to what the announced size leaves to fetch.
  void limitToAnnouncedSize(DownloadTask& task) const;
  // Streams download_task_ into the installer's file, or moves to "stopped" when the address
  // names no file that could be kept.
  void startInstallerDownload(bool with_size);
  // The callbacks of the installer download.
  void attachDownloadCallbacks(DownloadTask& task, bool with_size);
  void onDownloadProgress(double received);
  void onDownloadFinished(DownloadTask& task);
  void onInstallerNotSaved(const std::string& path, const std::string& reason);
  void placeHeadline(const UpdateStateLayout& layout);
  void fillVersionRow();

  int32_t type_ = 0;
  std::shared_ptr<DownloadTask> download_task_;
  // The file download_task_ writes, held by the task alone: a download that fails or is let go
  // takes its temporary file with it.
  std::weak_ptr<InstallerFile> installer_file_;
  // The version check in flight, kept by DownloadTaskController; cancelled on close.
  std::weak_ptr<DownloadTask> version_task_;
  std::string new_version_;
  std::string dmg_url_;
  int64_t dmg_size_ = 0;
  // The installer's size as the version information announced it (dmg_size_ follows the
  // download's own announcement); 0 when none was announced.
  int64_t announced_size_ = 0;
  std::string dmg_save_path_;
  float fprogress_ = 0;

  // Children of the view, owned by it.
  ThreeStateButton* btnOK_ = nullptr;
  ThreeStateButton* btnCancel_ = nullptr;
  ThreeStateButton* btnCancel2_ = nullptr;
  CustomFixedLabel* updateInfo_ = nullptr;
  CustomFixedLabel* processLabel_ = nullptr;
  CustomFixedLabel* versionLabel_ = nullptr;
  ui::View* scrollView_ = nullptr;
  QTextBrowser* textView_ = nullptr;
  ui::View* tipView_ = nullptr;
  CustomLabel* websiteLabel_ = nullptr;
  CustomLabel* onlineHelpLabel_ = nullptr;
  CustomFixedLabel* currentVersionLabel_ = nullptr;
  CustomFixedLabel* newVersionLabel_ = nullptr;
  ImageButton* closeButton_ = nullptr;
};

}  // namespace trellis
