#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trellis/dialogs/cloud_collection/cloud_collection_counts.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

namespace ui {
class View;
}

namespace trellis {

class CloudCollectionButton;

// Content of the cloud collection bubble: a title band, the kinds that can be collected from
// the page (pictures, audio and videos only once the browser has found some) and a button that
// opens the user's collection. Every click reports to the host and closes the bubble.
class CloudCollectionView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 220;
  static constexpr double kTopBandHeight = 40;
  static constexpr double kBottomBandHeight = 60;
  static constexpr double kItemHeight = 60;
  // Hung from the host's point by its top-right corner; 340 points high before any counts.
  static constexpr DialogLayout kLayout{.width = kWidth,
                                        .height = 340,
                                        .title = "云收藏",
                                        .location = 4,
                                        .close_on_deactivate = true,
                                        .role = ui::WindowRole::kPopupMenu};

  const std::string& url() const { return url_; }
  const std::string& customName() const { return custom_name_; }

  // Counts the browser found on the page `url`; other pages' counts are ignored.
  void updateData(const std::string& url, const CloudCollectionCounts& counts);

  // The height of the kinds' band for the current counts.
  double getMiddleViewHeight() const;
  // Gives the window the height the counts need (keeping its lower-left corner), then lays out.
  void resizeWnd();
  void resizeView();

  void btnInfoClick();
  void btnPicClick();
  void btnAudioClick();
  void btnVideoClick();
  void btnMagnetLinkClick();
  void btnCaptureClick();
  void btnAreaCaptureClick();
  void btnShowCloudCollectionClick();

 protected:
  explicit CloudCollectionView(const QRectF& frame);

  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  CloudCollectionButton* addItem(const char* image,
                                 const char* title,
                                 void (CloudCollectionView::*click)());
  // Sends the command, then closes the bubble.
  void report(int32_t command, const std::string& data = std::string());
  // Buttons whose count decides whether they are shown, and the always-shown ones.
  std::vector<CloudCollectionButton*> mediaButtons() const;

  std::string url_;
  std::string custom_name_;
  // Children of the view, owned by it.
  ui::View* topView_ = nullptr;
  ui::View* middleView_ = nullptr;
  ui::View* bottomView_ = nullptr;
  CloudCollectionButton* btnAreaCapture_ = nullptr;
  CloudCollectionButton* btnCapture_ = nullptr;
  CloudCollectionButton* btnMagnetLink_ = nullptr;
  CloudCollectionButton* btnVideo_ = nullptr;
  CloudCollectionButton* btnAudio_ = nullptr;
  CloudCollectionButton* btnPic_ = nullptr;
  CloudCollectionButton* btnInfo_ = nullptr;
};

}  // namespace trellis
