#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trellis/ui/base_view.h"

namespace ui {
class OneShotTimer;
}

namespace trellis {

class ImageView;
class StaticTextField;

// What the note and offline result windows share: the request (is_success, err_msg), the close
// button in a title row, the success or alert picture, and a countdown that ticks every 1.5 s
// from 5 and closes the window at the fifth tick.
class CountdownResultView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 340;
  static constexpr double kHeight = 200;
  static constexpr int32_t kCountdownStart = 5;
  static constexpr double kTickSeconds = 1.5;

  ~CountdownResultView() override;

  bool isSuccess() const { return is_success_; }
  const std::string& errMsg() const { return err_msg_; }
  int32_t num() const { return num_; }
  bool isTimerRunning() const;

  void startTimer();
  void stopTimer();
  void timeOut();
  void close();

 protected:
  CountdownResultView(const QRectF& frame, const char* log_tag);

  // The title row of `height` along the top with the close button.
  void initTop(double height);
  void initImage();
  // The success or the alert picture.
  void updateImage();
  // The countdown text for `seconds`.
  virtual QString countdownText(int32_t seconds) const = 0;
  // Starts the countdown from 5.
  void restartCountdown();
  // A black text of `size` points in `parent`, placed by layoutInline or by its caller.
  static StaticTextField* makeText(const QString& text, int size, ui::View* parent);
  // Sizes the pieces to their texts and sets them side by side, centred in `width`.
  static void layoutInline(const std::vector<StaticTextField*>& pieces,
                           double width,
                           double y,
                           double height);

  // BaseView:
  bool parseData(const std::string& extra_param) override;

  // QWidget:
  void hideEvent(QHideEvent* event) override;

  bool is_success_ = false;
  std::string err_msg_;
  ImageView* imageView_ = nullptr;
  StaticTextField* closeTip_ = nullptr;

 private:
  const std::string log_tag_;
  std::unique_ptr<ui::OneShotTimer> timer_;
  int32_t num_ = 0;
};

}  // namespace trellis
