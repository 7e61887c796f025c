#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

namespace ui {

// Follows the key window (the application's window with the keyboard focus) and announces each
// window that stops being it. Main thread; one instance for the application.
class KeyWindowTracker : public QObject {
  Q_OBJECT

 public:
  static KeyWindowTracker& instance();
  KeyWindowTracker(const KeyWindowTracker&) = delete;
  KeyWindowTracker& operator=(const KeyWindowTracker&) = delete;

  // The current key window, or none.
  QWidget* keyWindow() const;

 signals:
  // `window` (a top-level widget) lost the keyboard focus to another window or application.
  void windowDidResignKey(QWidget* window);
  void windowDidBecomeKey(QWidget* window);

 private:
  KeyWindowTracker();
  void focusWindowChanged(QWindow* window);

  QPointer<QWidget> key_window_;
};

}  // namespace ui
