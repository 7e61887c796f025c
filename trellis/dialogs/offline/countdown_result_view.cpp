/*
 * Reads a result request and closes its window after a countdown. A subclass builds its widgets
 * with the init helpers, must create closeTip_ itself, and calls restartCountdown once the result
 * is shown; parseData fills is_success_ and err_msg_ for it. The timer is started anew for each
 * tick, so timeOut has to re-arm it until the count runs out. Whichever way the window is closed,
 * hideEvent stops the timer.
 */
#include "trellis/dialogs/offline/countdown_result_view.h"

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "platform/ui/one_shot_timer.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/close_dialog_button.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/image_view.h"
#include "trellis/ui/widgets/static_text_field.h"

namespace trellis {
namespace {

constexpr double kImageSide = 50;
constexpr double kImageY = 110;
// The platform's margin on each side of a text field.
constexpr double kTextMargins = 4;

}  // namespace

CountdownResultView::CountdownResultView(const QRectF& frame, const char* log_tag)
    : BaseView(frame), log_tag_(log_tag), timer_(ui::OneShotTimer::create()) {}

CountdownResultView::~CountdownResultView() = default;

void CountdownResultView::initTop(double height) {
  auto* row = new ui::View(QRectF(0, kHeight - height, kWidth, height), this);
  // y counts from the bottom of the row, so height - 35 puts the 15-high button 20 below the top
  // edge, matching its 20 from the left.
  ImageButton* close_button = makeCloseDialogButton(QRectF(20, height - 35, 15, 15), row);
  connect(close_button, &PushButton::clicked, this, &CountdownResultView::close);
}

void CountdownResultView::initImage() {
  imageView_ =
      new ImageView(QRectF((kWidth - kImageSide) / 2, kImageY, kImageSide, kImageSide), this);
}

void CountdownResultView::updateImage() {
  imageView_->loadImageNamed(is_success_ ? "common_success_img.png" : "common_alert_img.png");
}

// Returns before touching is_success_ and err_msg_ when the text is empty or malformed, so the
// values of an earlier request remain.
bool CountdownResultView::parseData(const std::string& extra_param) {
  if (extra_param.empty()) {
    platform::logf("!!![%s]parse data is nil", log_tag_.c_str());
    return false;
  }
  const std::optional<platform::Json> json = platform::parseJson(extra_param);
  if (!json) {
    platform::logf("!!![%s]parse data failed!, data is %s", log_tag_.c_str(), extra_param.c_str());
    return false;
  }
  const platform::JsonReader reader(*json);
  reader.readBool("is_success", is_success_);
  reader.readString("err_msg", err_msg_);
  return true;
}

bool CountdownResultView::isTimerRunning() const {
  return timer_->isRunning();
}

void CountdownResultView::startTimer() {
  // A start while the timer runs drops the pending tick and begins a full one.
  stopTimer();
  timer_->start(kTickSeconds, [this] { timeOut(); });
}

void CountdownResultView::stopTimer() {
  timer_->stop();
}

void CountdownResultView::restartCountdown() {
  num_ = kCountdownStart;
  closeTip_->setText(countdownText(num_));
  startTimer();
}

void CountdownResultView::timeOut() {
  stopTimer();
  // Compares before counting down: from 5 the ticks show 4, 3, 2 and 1, and the fifth finds 1 and
  // closes the window, after 5 * 1.5 = 7.5 s.
  if (num_-- <= 1) {
    window()->close();
    return;
  }
  closeTip_->setText(countdownText(num_));
  startTimer();
}

void CountdownResultView::close() {
  stopTimer();
  window()->close();
}

void CountdownResultView::hideEvent(QHideEvent* event) {
  // However the window went (Escape, a link, the countdown), its countdown ends with it.
  stopTimer();
  BaseView::hideEvent(event);
}

StaticTextField* CountdownResultView::makeText(const QString& text, int size, ui::View* parent) {
  auto* label = new StaticTextField(QRectF(), parent);
  label->setFont(ui::systemFont(size));
  label->setText(text);
  return label;
}

// Piece widths of 100 and 60 in a width of 200 leave 40 over, so the pieces start at 20 and 120.
// Pieces that are too wide together start left of 0 and stick out equally on both sides. Texts and
// fonts must be set beforehand, as the sizes come from them.
void CountdownResultView::layoutInline(const std::vector<StaticTextField*>& pieces,
                                       double width,
                                       double y,
                                       double height) {
  auto widthOf = [](const StaticTextField* piece) {
    return getTextSize(piece->text().toStdString(), piece->font().pixelSize()).width() +
           kTextMargins;
  };
  double total = 0;
  for (const StaticTextField* piece : pieces) {
    total += widthOf(piece);
  }
  double x = (width - total) / 2;
  for (StaticTextField* piece : pieces) {
    const double piece_width = widthOf(piece);
    piece->setFrame(QRectF(x, y, piece_width, height));
    x += piece_width;
  }
}

}  // namespace trellis
