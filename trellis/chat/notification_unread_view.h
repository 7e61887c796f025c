#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/view.h"

namespace trellis {

// The red unread badge on a popup's avatar: a dot as wide as the count needs, with the count.
class NotificationUnreadView : public ui::View {
  Q_OBJECT

 public:
  static constexpr int32_t kMaxShownCount = 999;

  explicit NotificationUnreadView(const QRectF& frame, QWidget* parent = nullptr);

  int32_t unReadCount() const { return unReadCount_; }
  // Redraws; counts of 1000 and more are kept as 999.
  void setUnReadCount(int32_t count);
  // The dot image for the count; empty for a count of 0.
  std::string backgroundImageName() const;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t unReadCount_ = 0;
};

}  // namespace trellis
