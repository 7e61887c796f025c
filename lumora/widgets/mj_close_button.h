#pragma once

#include <QLabel>

#include <functional>

namespace lumora {

// The bubble's close control: an image that follows the pointer (normal, hover, pressed) and
// runs its action on a press.
class MJCloseButton : public QLabel {
  Q_OBJECT

 public:
  explicit MJCloseButton(QWidget* parent = nullptr);

  void setAction(std::function<void()> action) { action_ = std::move(action); }

 protected:
  // QWidget:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void show(const char* name);

  std::function<void()> action_;
};

}  // namespace lumora
