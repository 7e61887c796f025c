#pragma once

#include <QString>

#include <memory>

#include "platform/ui/one_shot_timer.h"

class QLabel;
class QMovie;
class QWidget;

namespace lumora {

// Icon of a HUD message: 0 success, 1 failure, 2 warning, 4 the loading animation.
enum HudType { kHudSuccess = 0, kHudFailure = 1, kHudWarning = 2, kHudLoading = 4 };

// The HUD of the viewer window: an icon and a text over the canvas. A timed message hides
// itself after 2 seconds, and while it is up every other message is dropped.
class HudView {
 public:
  HudView(QWidget* view, QLabel* image_view, QLabel* text_field);
  ~HudView();
  HudView(const HudView&) = delete;
  HudView& operator=(const HudView&) = delete;

  // Any thread: the message is moved to the main thread.
  void showMsg(const QString& text, int type, bool is_start_timing_hidden = true);
  void hideHUD();
  bool isShown() const;
  QString text() const;
  // The font size the text was fitted to.
  int fontSize() const { return font_size_; }

 private:
  void showOnMainThread(const QString& text, int type, bool is_start_timing_hidden);
  void setIcon(int type);
  int fittingFontSize(const QString& text) const;

  QWidget* view_;
  QLabel* image_view_;
  QLabel* text_field_;
  std::unique_ptr<QMovie> loading_;
  std::unique_ptr<ui::OneShotTimer> hudtimer;
  std::shared_ptr<bool> alive_;
  int font_size_ = 18;
};

}  // namespace lumora
