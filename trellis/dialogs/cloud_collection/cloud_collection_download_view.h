#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class CheckButton;
class CustomFixedLabel;
class ImageView;
class SavePathRow;

// Content of the cloud collection download window: how many pictures, videos or links will be
// collected, the folder they go to and whether they are backed up to the cloud; "下载" reports
// the choice to the host (command 50).
class CloudCollectionDownloadView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 540;
  static constexpr double kHeight = 328;
  // Centred on the screen.
  static constexpr DialogLayout kLayout{.width = kWidth,
                                        .height = kHeight,
                                        .title = "云收藏下载",
                                        .location = 0};

  int32_t type() const { return type_; }
  SavePathRow* savePathRow() const { return textPath_; }
  const std::string& url() const { return url_; }

  // The number of addresses in `url`, separated by single spaces (an empty text counts 1).
  static size_t getDownloadCount(const std::string& url);
  // The count label and picture of a kind; both empty for the kinds without them.
  static QString getDownloadLabel(int32_t type, size_t count);
  static std::string getDownloadPic(int32_t type);

  void download();
  void cancel();
  void close();

 protected:
  explicit CloudCollectionDownloadView(const QRectF& frame);

  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;

 private:
  void initElements();
  void initTop();
  void downloadInfo();
  void initFilePath();
  void initButtons();

  int32_t type_ = 43;
  std::string url_;
  // Children of the view.
  CustomFixedLabel* labelDownloadCount_ = nullptr;
  ImageView* imageDownloadPic_ = nullptr;
  CheckButton* btnSaveToZelk_ = nullptr;
  SavePathRow* textPath_ = nullptr;
};

}  // namespace trellis
