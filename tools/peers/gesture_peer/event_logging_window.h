#pragma once

#include <QString>
#include <QWidget>

class EventLog;

// A top-level window that writes every button, drag and key event it receives to the log, with
// global positions, so that a test can tell which events reached the application and where.
class EventLoggingWindow : public QWidget {
 public:
  EventLoggingWindow(const QString& title, EventLog& log);

 protected:
  // QWidget:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void writePointer(const char* what, QMouseEvent* event);
  void writeKey(const char* what, QKeyEvent* event);
  void writeGeometry();

  EventLog& log_;
};
