#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "trellis/chat/notification_observer.h"
#include "trellis/chat/notify_info.h"
#include "trellis/trellis.h"
#include "trellis/ui/base_view.h"

class QVariantAnimation;

namespace trellis {

class AvatarObserver;
class CustomFixedLabel;
class ImageButton;
class ImageView;
class NotificationUnreadView;

// The content of a notification popup: icon or avatar with the unread badge, title and message
// lines and a close button. It fades in, closes 6 seconds after the user's first input outside
// it and reports clicks on either half (split at x_sperator_line) to its observer.
class NotificationView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 328;
  static constexpr double kHeight = 68;
  static constexpr double kFadeInSeconds = 2.0;
  // Distance kept from the screen's right and top edges.
  static constexpr double kRightMargin = 10;
  static constexpr double kTopMargin = 30;

  ~NotificationView() override;

  void showMsg(const NotifyInfo& info, NotificationObserver* observer);
  void onSetReadMid(const std::string& key, const std::string& mid);
  // Avatar cache notice: sets the picture when it is the shown chat message's sender's.
  void OnAvatarUpdate(const std::string& link, const std::string& path);
  // Stops the monitors and the close timer and hides the popup.
  void closeWnd();

  const std::optional<NotifyInfo>& notify_info_() const { return notify_info_value_; }
  int32_t mouse_status_() const { return mouse_status_value_; }
  ImageView* imageAvatar_() const { return imageAvatar_value_; }
  NotificationUnreadView* msgNumView_() const { return msgNumView_value_; }
  CustomFixedLabel* textName_() const { return textName_value_; }
  CustomFixedLabel* textMsg_() const { return textMsg_value_; }
  ImageButton* btnClose_() const { return btnClose_value_; }

  // Moves the window by `offset`, kept inside the main screen and the margins.
  void moveWindowBy(const QPointF& offset);

 protected:
  explicit NotificationView(const QRectF& frame);

  // BaseView:
  void initView() override;
  void runCloseEvent() override;
  void doClickAction(const QPointF& point_in_window) override;
  void doMouseEntered(const QPointF& point_in_window) override;
  void doMouseExited(const QPointF& point_in_window) override;
  void doMouseDragged(const QPointF& offset) override;

  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  void btnCloseClick();
  void fadeIn();

  ImageView* imageAvatar_value_ = nullptr;
  NotificationUnreadView* msgNumView_value_ = nullptr;
  CustomFixedLabel* textName_value_ = nullptr;
  CustomFixedLabel* textMsg_value_ = nullptr;
  ImageButton* btnClose_value_ = nullptr;
  std::optional<NotifyInfo> notify_info_value_;
  NotificationObserver* delegate_ = nullptr;  // not owned; lives as long as the process
  int32_t mouse_status_value_ = 0;
  std::shared_ptr<AvatarObserver> avatar_observer_;
  QVariantAnimation* fade_ = nullptr;
};

}  // namespace trellis
