/*
 * Shows one short message at a time, an icon with a text, in widgets it borrows from the window. A
 * request from another thread is posted to the main thread, where the widgets are filled and
 * raised. While the timer runs, a timed message is up and further requests are dropped. An untimed
 * message stays until hideHUD clears the panel or the next message replaces it.
 */
#include "lumora/window/hud_view.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMovie>
#include <QPixmap>

#include "lumora/host/lumora_resources.h"
#include "platform/base/main_thread.h"
#include "platform/ui/system_font.h"

namespace lumora {
namespace {

constexpr double kTimedSeconds = 2.0;
constexpr int kLargestFont = 18;
constexpr int kSmallestFont = 4;

}  // namespace

HudView::HudView(QWidget* view, QLabel* image_view, QLabel* text_field)
    : view_(view),
      image_view_(image_view),
      text_field_(text_field),
      hudtimer(ui::OneShotTimer::create()),
      alive_(std::make_shared<bool>(true)) {
  text_field_->setStyleSheet("color: white; background: transparent;");
  view_->setStyleSheet("#hudView { background: rgba(0, 0, 0, 178); border-radius: 8px; }");
  view_->setAttribute(Qt::WA_StyledBackground);
  view_->hide();
}

HudView::~HudView() {
  *alive_ = false;
}

void HudView::showMsg(const QString& text, int type, bool is_start_timing_hidden) {
  if (platform::isMainThread()) {
    showOnMainThread(text, type, is_start_timing_hidden);
    return;
  }
  platform::postToMain([this, alive = alive_, text, type, is_start_timing_hidden] {
    // The flag is shared and outlives the HUD: the destructor sets it to false, so a message still
    // queued by then touches no members.
    if (*alive) {
      showOnMainThread(text, type, is_start_timing_hidden);
    }
  });
}

void HudView::showOnMainThread(const QString& text, int type, bool is_start_timing_hidden) {
  if (hudtimer->isRunning()) {
    return;  // a timed message is still up
  }
  setIcon(type);
  font_size_ = fittingFontSize(text);
  text_field_->setFont(ui::systemFont(font_size_));
  text_field_->setAlignment(Qt::AlignCenter);
  text_field_->setText(text);
  view_->show();
  view_->raise();
  if (is_start_timing_hidden) {
    hudtimer->start(kTimedSeconds, [this] { hideHUD(); });
  }
}

void HudView::setIcon(int type) {
  const char* names[] = {"success.png", "fail.png", "warn.png"};
  // The type doubles as the index into names. Type 3, for one, matches neither branch and leaves
  // the icon as it was.
  if (type >= kHudSuccess && type <= kHudWarning) {
    loading_.reset();
    image_view_->setPixmap(QPixmap::fromImage(getImage(names[type])));
  } else if (type == kHudLoading) {
    loading_ = std::make_unique<QMovie>(loadingGifPath());
    loading_->setScaledSize(image_view_->size());
    image_view_->setMovie(loading_.get());
    loading_->start();
  }
}

// The largest size from 18 points down to 4 at which the text, laid out at the field's width,
// is lower than the field.
int HudView::fittingFontSize(const QString& text) const {
  int size = kLargestFont;
  // Size 4 is returned without being measured, so a very long text may still overflow. The height
  // must be strictly lower: in a field 40 high, a text 40 high at 18 points goes on to 17.
  for (; size > kSmallestFont; --size) {
    const QFontMetricsF metrics(ui::systemFont(size));
    const QRectF laid_out = metrics.boundingRect(QRectF(0, 0, text_field_->width(), 1000),
                                                 Qt::TextWordWrap | Qt::AlignCenter, text);
    if (laid_out.height() < text_field_->height()) {
      break;
    }
  }
  return size;
}

void HudView::hideHUD() {
  view_->hide();
  hudtimer->stop();
  // The label lets go of the movie before loading_ deletes it.
  image_view_->clear();
  loading_.reset();
  font_size_ = kLargestFont;
  text_field_->setFont(ui::systemFont(kLargestFont));
  text_field_->setText(QString());
}

bool HudView::isShown() const {
  return !view_->isHidden();
}

QString HudView::text() const {
  return text_field_->text();
}

}  // namespace lumora
