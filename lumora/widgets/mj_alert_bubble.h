#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "platform/ui/view.h"

class QEventLoop;

namespace lumora {

class MJAlertContentView;

// The modal confirmation bubble: a borderless window with a rounded, shadowed card, run until
// one of its three controls answers. Main thread.
class MJAlertBubble : public QObject {
 public:
  // The parent window is not used: the bubble stands alone, centred on the screen.
  explicit MJAlertBubble(QWidget* parent_window, const QString& message);
  ~MJAlertBubble() override;
  MJAlertBubble(const MJAlertBubble&) = delete;
  MJAlertBubble& operator=(const MJAlertBubble&) = delete;

  // Shows the bubble and returns once it was answered.
  void show();
  bool isOK() const { return result_; }
  void confirm(bool answer);
  void closeWindow() { confirm(false); }

  static constexpr double kCornerRadius = 10.0;

  ui::View* window() const { return window_.get(); }
  MJAlertContentView* contentView() const { return content_; }

 protected:
  // QObject: closing the bubble's window answers false.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<ui::View> window_;
  MJAlertContentView* content_;
  QEventLoop* loop_ = nullptr;
  bool result_ = false;
};

}  // namespace lumora
