#pragma once

#include <QString>

#include <cstdint>
#include <string>

#include "trellis/ui/widgets/push_button.h"

namespace trellis {

// One kind of the cloud collection bubble: a white row (grey while the pointer is over it) with
// the kind's picture, a red badge with the number the browser found, and the kind's title. The
// action (`clicked`) fires on release.
class CloudCollectionButton : public PushButton {
  Q_OBJECT

 public:
  CloudCollectionButton(const QRectF& frame,
                        const std::string& image_name,
                        const QString& title,
                        QWidget* parent = nullptr);

  int32_t count() const { return count_; }
  void setCount(int32_t count);
  const std::string& imageName() const { return imageName_; }
  // 0 normal, 1 while the pointer is over the row.
  int32_t buttonState() const { return mouseState() == 0 ? 0 : 1; }

  // The badge's text for a count: none for 0, at most "99".
  static QString badgeText(int32_t count);
  // Counts of two digits and more get the wide badge.
  static double badgeWidth(int32_t count);

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t count_ = 0;
  std::string imageName_;
};

}  // namespace trellis
