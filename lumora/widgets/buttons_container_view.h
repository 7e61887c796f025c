#pragma once

#include <QWidget>

namespace lumora {

// The viewer's control bar: a translucent black strip behind the control buttons.
class ButtonsContainerView : public QWidget {
  Q_OBJECT

 public:
  explicit ButtonsContainerView(QWidget* parent = nullptr);

  // Gives the bar its background, black at 60 % opacity.
  void drawBackground();

 protected:
  // QWidget:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool has_background_ = false;
};

}  // namespace lumora
