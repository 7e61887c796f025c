/*
 * Lays out the confirmation card once, in its constructor, and routes its three controls to a
 * single callback: true for OK, false for cancel and close. Positions are worked out in
 * bottom-left coordinates from measured text sizes, then flipped by qtFrame(). The frames are
 * fixed from then on, since the card has a constant size.
 */
#include "lumora/widgets/mj_alert_content_view.h"

#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

#include "lumora/host/lumora_resources.h"
#include "lumora/widgets/mj_alert_bubble.h"
#include "lumora/widgets/mj_close_button.h"
#include "lumora/widgets/mj_custom_button.h"
#include "platform/ui/system_font.h"

namespace lumora {
namespace {

QLabel* makeLabel(const QString& text, double font_size, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(ui::systemFont(font_size));
  label->setStyleSheet("color: black; background: transparent; border: none;");
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

MJCustomButton* makeButton(const QString& title, const QColor& text_colour, QWidget* parent) {
  auto* button = new MJCustomButton(parent, 16);
  button->setText(title);
  button->setTextColor(text_colour);
  button->setBtnCornerRadius(0);
  button->setBorderWidth(1);
  return button;
}

}  // namespace

MJAlertContentView::MJAlertContentView(const QString& message,
                                       std::function<void(bool)> on_answer,
                                       QWidget* parent)
    : ui::View(QRectF(0, 0, kWidth, kHeight), parent) {
  constexpr double W = kWidth, H = kHeight;
  // A white card whose rounded corners cut its square buttons too.
  setBackgroundColor(Qt::white);
  setCornerRadius(MJAlertBubble::kCornerRadius);
  setClipsToBounds(true);
  btnCancel_ = makeButton("取消", Qt::black, this);
  // The buttons reach one unit past the card's sides and bottom, where clipping cuts them, and
  // overlap by one in the middle. Their tops end at 59 - 1 = 58, the 58 used for iy below.
  btnCancel_->setGeometry(qtFrame(-1, -1, W / 2 + 1, 59));
  btnOK_ = makeButton("确定", QColor(255, 97, 0), this);
  btnOK_->setGeometry(qtFrame(W / 2 - 1, -1, W - W / 2 + 2, 59));
  const QString title = "信息提示";
  const double th = GetTextSize(title, 18).height();
  QLabel* title_label = makeLabel(title, 18, this);
  title_label->setGeometry(qtFrame(15, H - (th + 15), W - 15, th));
  btnClose_ = new MJCloseButton(this);
  btnClose_->setGeometry(qtFrame(W - 42, H - 42, 42, 42));
  const QSizeF m = GetTextSize(message, 14);
  // Icon and message are centred as a pair, leaving out the gap of 15 between them: a message 200
  // wide gives ix = 97 and text from 160.
  const double ix = (W - 48 - m.width()) / 2;
  // Centres the icon between the buttons and the title: with th = 24 that band is 58..151, so iy =
  // 45 / 2 + 58 = 80.5.
  const double iy = (H - th - 15 - 58 - 48) / 2 + 58;
  auto* icon = new QLabel(this);
  icon->setPixmap(QPixmap::fromImage(getImage("icon_error.png")));
  icon->setGeometry(qtFrame(ix, iy, 48, 48));
  QLabel* message_label = makeLabel(message, 14, this);
  message_label->setGeometry(
      qtFrame(ix + 63, iy + (48 - m.height()) / 2, m.width() + 10, m.height()));
  // The callback is captured by copy because the parameter is gone once the constructor returns.
  connect(btnOK_, &QAbstractButton::clicked, this, [on_answer] { on_answer(true); });
  connect(btnCancel_, &QAbstractButton::clicked, this, [on_answer] { on_answer(false); });
  btnClose_->setAction([on_answer] { on_answer(false); });
}

QSizeF MJAlertContentView::GetTextSize(const QString& text, double font_size) {
  const QFontMetricsF metrics(ui::systemFont(font_size));
  return metrics.boundingRect(QRectF(0, 0, 1000, 1000), Qt::TextWordWrap, text).size();
}

QRect MJAlertContentView::qtFrame(double x, double y, double w, double h) {
  // Fractions round outwards, so nothing is cut: y 80.5 and height 48 flip to 61.5..109.5 and
  // become rows 61 to 109, 49 high.
  return QRectF(x, kHeight - y - h, w, h).toAlignedRect();
}

}  // namespace lumora
