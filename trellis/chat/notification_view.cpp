/*
 * Builds and runs the content of a popup that is reused from record to record. showMsg stores the
 * record and its observer, puts the window back within its limits, restarts the fade and fills the
 * child widgets. Later events work on that stored record: an avatar notice or a read notice is
 * compared with it, and a click hands it to the observer. The close button, a click, a matching
 * read notice and the base class's close event all end in closeWnd, which hides the window and
 * leaves the view ready for the next showMsg.
 */
#include "trellis/chat/notification_view.h"

#include <QVariantAnimation>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/global_event_monitor.h"
#include "platform/ui/screen_geometry.h"
#include "platform/ui/system_font.h"
#include "platform/ui/window_geometry.h"
#include "trellis/chat/notification_unread_view.h"
#include "trellis/core/controller.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

const QColor kMessageColor(139, 139, 131);
// The alpha is cut to a whole number: 0.7 * 255 = 178.5 becomes 178.
const QColor kHoverColor(242, 242, 242, static_cast<int>(0.7 * 255));
const QColor kAvatarBorderColor(255, 255, 255, static_cast<int>(0.8 * 255));
constexpr double kBackgroundRadius = 10;

// Type 7 has no icon of its own and gets the default head, which stays until OnAvatarUpdate
// delivers a picture.
const char* iconName(int32_t kind) {
  switch (kind) {
    case 1:
      return "msg_affairs_notification_icon.png";
    case 2:
      return "msg_program_notification_icon.png";
    case 3:
      return "msg_info_notification_icon.png";
    case 4:
      return "msg_file_notification_icon.png";
    case 5:
      return "msg_system_notification_icon.png";
    case 6:
      return "msg_forum_notification_icon.png";
    default:
      return "user_head_default.png";
  }
}

// The cache keeps its observers alive; this one only forwards to a view that unregisters it
// before it goes.
class AvatarForwarder : public AvatarObserver {
 public:
  explicit AvatarForwarder(NotificationView* view) : view_(view) {}
  void OnAvatarUpdate(const std::string& address, const std::string& path) override {
    view_->OnAvatarUpdate(address, path);
  }

 private:
  NotificationView* view_;
};

// Centered vertically: at a height of 68 the picture starts at y = 10.
QRectF avatarFrame(double height) {
  return QRectF(12, (height - 48) / 2, 48, 48);
}

CustomFixedLabel* makeLine(const QRectF& frame, QWidget* parent, const QString& text) {
  auto* label = new CustomFixedLabel(frame, parent);
  label->setFont(ui::systemFont(13));
  label->setAlignment(TextAlignment::kLeft);
  label->setTruncatesTail(true);
  label->setText(text);
  // Clicks on the texts belong to the popup.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

NotificationView::NotificationView(const QRectF& frame) : BaseView(frame) {}

NotificationView::~NotificationView() {
  Controller::getInstance().removeUserAvatar(avatar_observer_);
}

void NotificationView::initView() {
  setIsHasMonitorEvent(true);
  setIsDelayCloseInView(true);
  setDelayTime(kDefaultDelayTime);

  const double w = bounds().width();
  const double h = bounds().height();
  const QRectF avatar = avatarFrame(h);
  imageAvatar_value_ = new ImageView(avatar, this);
  imageAvatar_value_->loadImageNamed("user_head_default.png");
  // Lets clicks on the picture reach this view, which decides by x which half was hit.
  imageAvatar_value_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Centers the badge on the picture's corner: at a height of 68 the picture ends at (60, 58), so
  // the badge starts at (46, 44) and is 28 wide.
  msgNumView_value_ =
      new NotificationUnreadView(QRectF(avatar.right() - 14, avatar.bottom() - 14, 28, 28), this);
  // Two lines of 20 with a gap of 4 make a block of 44: at a height of 68 they start at y = 12 and
  // y = 36.
  textMsg_value_ = makeLine(QRectF(70, (h - 44) / 2, w - 80, 20), this, "有新的未读消息");
  textMsg_value_->setTextColor(kMessageColor);
  textName_value_ = makeLine(QRectF(70, (h - 44) / 2 + 24, w - 80, 20), this, "名字");
  // Created after the text lines and therefore stacked above them: at a width of 328 the button
  // starts at x = 295, while the lines reach to 318.
  btnClose_value_ = new ImageButton(QRectF(w - 33, h - 33, 33, 33), this);
  btnClose_value_->setNormalImageName("task_popup_button_close_normal.png");
  btnClose_value_->setHoverImageName("task_popup_button_close_hover.png");
  btnClose_value_->setPressImageName("task_popup_button_close_pressed.png");
  btnClose_value_->setBordered(false);
  connect(btnClose_value_, &ImageButton::clicked, this, &NotificationView::btnCloseClick);

  avatar_observer_ = std::make_shared<AvatarForwarder>(this);
  Controller::getInstance().addUserAvatar(avatar_observer_);
}

void NotificationView::showMsg(const NotifyInfo& info, NotificationObserver* observer) {
  platform::logf("[NotificationView]showMsg msg = %s", info.str_content_().c_str());
  notify_info_value_ = info;
  delegate_ = observer;
  // A zero offset only applies the limits, so a popup that the user dragged stays where it is
  // unless it now lies outside them.
  moveWindowBy(QPointF());
  fadeIn();

  const int32_t kind = info.notify_type_();
  imageAvatar_value_->loadImageNamed(iconName(kind));
  // By now the record is stored and the default head loaded. An avatar notice that arrives during
  // this call therefore passes the check in OnAvatarUpdate, and its picture is not overwritten.
  if (kind == 7) {
    Controller::getInstance().getUserAvatar(info.str_image_url_());
  }
  textName_value_->setText(QString::fromStdString(info.str_subject_()));
  textMsg_value_->setText(QString::fromStdString(info.str_content_()));
  msgNumView_value_->setUnReadCount(info.unread_count_());
  updateEvent();
  // Where most of the user's input cannot be watched (a Wayland session), the first input may
  // never be seen: the close counts from now instead, so that no popup stays for good.
  if (!ui::GlobalEventMonitor::seesOtherApplications()) {
    handleMonitorEvent();
  }
}

// Creates the animation on first use and restarts it for each record. Opacity rises evenly,
// reaching 0.5 after one of the two seconds.
void NotificationView::fadeIn() {
  QWidget* window = this->window();
  if (!fade_) {
    fade_ = new QVariantAnimation(this);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    fade_->setDuration(static_cast<int>(kFadeInSeconds * 1000));
    // The window is captured once, at the first fade, so the view has to stay in that window.
    connect(fade_, &QVariantAnimation::valueChanged, this,
            [window](const QVariant& value) { window->setWindowOpacity(value.toDouble()); });
  }
  // Starting a running animation does nothing, so it must be stopped first for a second record to
  // fade in from 0.
  fade_->stop();
  window->setWindowOpacity(0.0);
  fade_->start();
}

// Accepts a picture only if its link is that of the current record, so a late answer for an
// earlier record is dropped. If the file can't be read as an image, the picture already shown
// stays.
void NotificationView::OnAvatarUpdate(const std::string& link, const std::string& path) {
  if (!notify_info_value_ || notify_info_value_->notify_type_() != 7 ||
      link != notify_info_value_->str_image_url_()) {
    return;
  }
  platform::logf("Dorv:[Notification]setAvatar path is %s", path.c_str());
  const QImage image(QString::fromStdString(path));
  if (!image.isNull()) {
    imageAvatar_value_->setImage(image);
  }
}

// Closes the popup if `key` equals the id in the record's extra data; `mid` is only logged. A
// record without extra data is never closed this way.
void NotificationView::onSetReadMid(const std::string& key, const std::string& mid) {
  platform::logf("%s key = %s, mid = %s", __func__, key.c_str(), mid.c_str());
  if (!notify_info_value_ || !notify_info_value_->extra_data_()) {
    platform::logf("!!!%s vokko data is nil", __func__);
    return;
  }
  const std::string& id = notify_info_value_->extra_data_()->id_();
  platform::logf("%s vokko data id is %s", __func__, id.c_str());
  if (id == key) {
    runCloseEvent();
  }
}

// Hides the window without destroying it. The record stays stored until the next showMsg replaces
// it.
void NotificationView::closeWnd() {
  cancelEvent();
  window()->hide();
}

void NotificationView::btnCloseClick() {
  platform::logf("[Notification] btn Close click!");
  closeWnd();
}

void NotificationView::runCloseEvent() {
  platform::logf("[Notification] runCloseEvent!");
  closeWnd();
}

void NotificationView::doClickAction(const QPointF& point_in_window) {
  platform::logf("[Notification] doClickAction click!");
  if (notify_info_value_ && delegate_) {
    // A click exactly on the split line counts as left. The observer is called before the popup is
    // hidden, and without an observer the click just closes it.
    delegate_->onClickNotifcation(*notify_info_value_, point_in_window.x() <= x_sperator_line);
  }
  closeWnd();
}

void NotificationView::doMouseEntered(const QPointF& point_in_window) {
  // 1 is the left half, 2 the right and 0 neither. The split must match the one in doClickAction,
  // so that the highlighted half is the one a click reports.
  mouse_status_value_ = point_in_window.x() <= x_sperator_line ? 1 : 2;
  update();
}

void NotificationView::doMouseExited(const QPointF&) {
  mouse_status_value_ = 0;
  update();
}

void NotificationView::doMouseDragged(const QPointF& offset) {
  moveWindowBy(offset);
}

// Clamps the new origin. On a 1440 x 900 screen at (0, 0), a popup of 328 x 68 gets at most x =
// 1440 - 10 - 328 = 1102 and y = 900 - 30 - 68 = 802, so a drag from x = 1100 by 50 ends at 1102.
void NotificationView::moveWindowBy(const QPointF& offset) {
  QWidget* window = this->window();
  const QRectF screen = ui::mainScreenFrame();
  const QRectF frame = ui::windowFrame(window);
  // Bottom-left coordinates; lower bounds first, so that the upper ones win on a tiny screen.
  double x = std::max(frame.x() + offset.x(), screen.x());
  double y = std::max(frame.y() + offset.y(), screen.y());
  x = std::min(x, screen.x() + screen.width() - kRightMargin - frame.width());
  y = std::min(y, screen.y() + screen.height() - kTopMargin - frame.height());
  const QPointF origin(x, y);
  // Leaves the window alone when nothing changes, as is usual for the zero offset from showMsg.
  if (origin != frame.topLeft()) {
    ui::setWindowFrameOrigin(window, origin);
  }
}

// The order matters: the white background first, then the highlight of one half, then the avatar's
// border, which the highlight would otherwise tint. The border's rectangle lies one unit outside
// the picture on each side.
void NotificationView::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  const QRectF bounds = this->bounds();
  canvas.fillRoundedRect(bounds, kBackgroundRadius, Qt::white);
  if (mouse_status_value_ == 1) {
    canvas.fillRoundedRect(QRectF(0, 0, x_sperator_line, bounds.height()), kBackgroundRadius,
                           kHoverColor);
  } else if (mouse_status_value_ == 2) {
    canvas.fillRoundedRect(
        QRectF(x_sperator_line + 1, 0, bounds.width() - x_sperator_line - 1, bounds.height()),
        kBackgroundRadius, kHoverColor);
  }
  canvas.strokeRoundedRect(QRectF(11, (bounds.height() - 50) / 2, 50, 50), 4, kAvatarBorderColor,
                           2);
}

}  // namespace trellis
