#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace ui {

// Lets the user move a window by dragging its background: a left press that no widget takes
// (it reaches the window itself) starts the move, and the window follows the pointer until the
// button is released. Controls that accept their presses are not background.
class WindowBackgroundMover : public QObject {
  Q_OBJECT

 public:
  static void setEnabled(QWidget* window, bool enabled);
  static bool isEnabled(const QWidget* window);

  WindowBackgroundMover(const WindowBackgroundMover&) = delete;
  WindowBackgroundMover& operator=(const WindowBackgroundMover&) = delete;

 protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit WindowBackgroundMover(QWidget* window);
  static WindowBackgroundMover* of(const QWidget* window);

  QWidget* window_;
  bool moving_ = false;
  QPoint press_global_;
  QPoint press_window_position_;
};

}  // namespace ui
