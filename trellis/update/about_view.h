#pragma once

#include <QRectF>
#include <QString>

#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class CustomFixedLabel;
class CustomLabel;
class ImageButton;
class ThreeStateButton;

// Content of the about window: the running browser's version beside the product title, links
// to the product site and to online help, and "检查更新", which opens the update window.
class AboutView : public BaseView {
  Q_OBJECT

 public:
  // Centred, 538 × 410 with rounded corners; the gesture agent knows it by its title.
  static constexpr DialogLayout kLayout{.width = 538,
                                        .height = 410,
                                        .title = "关于",
                                        .location = 0,
                                        .radius = 10.0};

  // "125.0" for "125.0.6422.61"; a version without "." stays whole.
  static QString getBigVersion(const QString& version);
  // "版本：125.0.6422.61".
  static QString getFullVersion(const QString& version);

  void adjustTextLocation();

  void close();
  void onlineUpdate();
  void enterWebsite();
  void onlineHelp();

 protected:
  explicit AboutView(const QRectF& frame);

  // BaseView:
  void initView() override;
  void updateView() override;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRectF title_frame_;
  // Children of the view, owned by it.
  CustomFixedLabel* bigVersionLabel_ = nullptr;
  CustomFixedLabel* fullVersionLabel_ = nullptr;
  CustomLabel* websiteLabel_ = nullptr;
  CustomLabel* onlineHelpLabel_ = nullptr;
  ImageButton* closeButton_ = nullptr;
  ThreeStateButton* updateButton_ = nullptr;
};

}  // namespace trellis
