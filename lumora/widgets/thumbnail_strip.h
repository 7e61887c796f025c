#pragma once

#include <QImage>
#include <QScrollArea>

#include <vector>

namespace lumora {

class ThumbnailViewController;

// The strip of thumbnails under the viewer and its selection: the index of the current image
// everywhere in the window. Changes of the selection are signalled, whoever made them.
class ThumbnailStrip : public QScrollArea {
  Q_OBJECT

 public:
  explicit ThumbnailStrip(QWidget* parent = nullptr);

  void setItemCount(size_t count);
  size_t count() const { return items_.size(); }
  void setItemImage(size_t index, const QImage& image);
  ThumbnailViewController* item(size_t index) const;

  size_t selectionIndex() const { return selection_; }
  void setSelectionIndex(size_t index);
  bool canSelectPrevious() const { return selection_ > 0 && selection_ < items_.size(); }
  bool canSelectNext() const { return selection_ + 1 < items_.size(); }
  void selectPrevious();
  void selectNext();

  // The strip content's horizontal offset (its bounds origin), moved over 0.3 seconds.
  void scrollLeft();
  void scrollRight();
  int itemWidth() const;

 signals:
  void selectionIndexChanged(size_t index);

 private:
  void animateOffsetTo(int x);

  QWidget* content_;
  std::vector<ThumbnailViewController*> items_;
  size_t selection_ = 0;
};

}  // namespace lumora
