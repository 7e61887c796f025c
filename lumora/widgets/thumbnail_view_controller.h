#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace lumora {

// One item of the thumbnail strip: the record's image, framed in white when it is the current
// image and dimmed otherwise.
class ThumbnailViewController : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kItemSize = 72;

  explicit ThumbnailViewController(QWidget* parent = nullptr);

  void setImage(const QImage& image);
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  void setOnClick(std::function<void()> on_click) { on_click_ = std::move(on_click); }

  // The frame of the image inside the item (top-left coordinates).
  QRectF imageFrame() const;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QImage image_;
  bool selected_ = false;
  std::function<void()> on_click_;
};

}  // namespace lumora
