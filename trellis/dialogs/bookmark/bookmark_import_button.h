#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

#include <string>

#include "trellis/ui/widgets/push_button.h"

namespace trellis {

// One big source button of the bookmark import dialog: a rounded tile with the source's picture
// and title that darkens while the pointer is over it and when pressed. Its model is the key of
// the source it stands for.
class BookmarkImportButton : public PushButton {
  Q_OBJECT

 public:
  static constexpr double kWidth = 108;
  static constexpr double kHeight = 130;

  BookmarkImportButton(const QPointF& origin,
                       const QImage& image,
                       const QString& title,
                       QWidget* parent);

  const std::string& model() const { return model_; }
  void setModel(const std::string& model) { model_ = model; }
  const QImage& image() const { return image_; }

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  std::string model_;
};

}  // namespace trellis
