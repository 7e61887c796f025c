#pragma once

#include <QImage>
#include <QRectF>

#include <array>
#include <string>

#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class BookmarkImportButton;

// Content of the bookmark import dialog ("导入书签", window type 7): each show asks the host
// for the installed browsers (command 57); the host's list lays out one button per source, and
// a click hands the source's key to the host (command 56) and closes the dialog.
class BookmarkImportView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 600;
  static constexpr double kHeight = 360;
  // Centred, with corners as round as the view draws them.
  static constexpr DialogLayout kLayout{.width = kWidth,
                                        .height = kHeight,
                                        .title = "导入书签",
                                        .location = 0,
                                        .radius = 10.0};

  void onBrowserListLoaded(const std::string& browsers);
  void onImportButtonClicked(BookmarkImportButton* button);
  void close();

  // The source buttons, in layout order.
  std::vector<BookmarkImportButton*> buttons() const;

 protected:
  explicit BookmarkImportView(const QRectF& frame);

  // BaseView:
  void initView() override;
  void updateView() override;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  void initParams();
  void initTop();
  void initImages();
  // The picture field of a source's key.
  QImage* imageOf(const std::string& key);

  QRectF buttonImageBound_;
  std::array<QPointF, 8> pos_rects_;
  ui::View* buttonsView_ = nullptr;
  QImage localImg_;
  QImage htmlImg_;
  QImage safariImg_;
  QImage chromeImg_;
  QImage firefoxImg_;
  QImage qqImg_;
};

}  // namespace trellis
