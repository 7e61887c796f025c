#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <functional>

namespace lumora {

// A push button drawn by itself: a gradient rounded rectangle per pointer state (0 normal,
// 1 hover, 2 pressed, 3 disabled), an optional image and a centred title.
class MJCustomButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit MJCustomButton(QWidget* parent = nullptr, int font_size = 12);

  int mouseState() const { return isEnabled() ? mouse_stype_ : 3; }
  void setTextColor(const QColor& colour);  // every state
  void setBtnCornerRadius(double radius) { btnCornerRadius_ = radius; }
  void setBorderWidth(double width) { borderWidth_ = width; }
  void setButtonImage(const QImage& image) { image_ = image; }
  void setAlternateImage(const QImage& image) { alternate_image_ = image; }
  bool isCheck() const { return is_check_; }
  // An extra call made on each press.
  void setPressHandler(std::function<void()> handler) { on_press_ = std::move(handler); }

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void setMouseState(int state);

  int mouse_stype_ = 0;
  double space_ = 2;
  bool is_check_ = false;
  int fontSize_ = 12;
  double leftOffSet_ = 0;
  double borderWidth_ = 0;
  double btnCornerRadius_ = 4;
  QColor starColorNormal_{25, 131, 249}, endColorNormal_{71, 178, 251};
  QColor starColorHover_{35, 146, 250}, endColorHover_{72, 179, 252};
  QColor starColorPress_{42, 142, 234}, endColorPress_{67, 168, 236};
  QColor gradientColorDisable_{246, 246, 246};
  QColor textColorNormal_{Qt::white}, textColorHover_{Qt::white}, textColorPress_{Qt::white};
  QColor textColorDisable_{161, 161, 164};
  QColor borderColor_{235, 235, 235};
  QImage image_;
  QImage alternate_image_;
  std::function<void()> on_press_;
};

}  // namespace lumora
