#pragma once

#include <QWidget>

#include <functional>

namespace lumora {

// An edge zone of the viewer that tells its delegate when the pointer enters or leaves it.
class SideView : public QWidget {
  Q_OBJECT

 public:
  explicit SideView(QWidget* parent = nullptr);

  struct Delegate {
    std::function<void(SideView*)> mouseEnteredSideView;
    std::function<void(SideView*)> mouseExitedSideView;
  };
  void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

 protected:
  // QWidget:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  Delegate delegate_;
};

}  // namespace lumora
