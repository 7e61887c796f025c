#pragma once

#include <QObject>

namespace ui {

// Whether a compositing manager runs on the screen: only then do the translucent pixels of a
// window show what is behind it. Follows the manager coming and going. Main thread; one
// instance for the application.
class CompositingWatch : public QObject {
  Q_OBJECT

 public:
  static CompositingWatch& instance();
  CompositingWatch(const CompositingWatch&) = delete;
  CompositingWatch& operator=(const CompositingWatch&) = delete;

  bool isActive() const { return active_; }

 signals:
  void activeChanged(bool active);

 private:
  CompositingWatch();
  void update(bool active);

  bool active_ = true;
};

}  // namespace ui
