/*
 * Shows a short notice that closes by itself after a delay, in a window resized for each message.
 * initView() makes the icon and label with provisional frames; parseData() stores the kind and
 * text of a request, and updateView() applies them. The wrapped text is measured first, TipLayout
 * turns that size into frames, and only then are the window and its parts placed.
 */
#include "trellis/dialogs/tip/tip_view.h"

#include "platform/base/json_reader.h"
#include "platform/ui/system_font.h"
#include "platform/ui/window_geometry.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/tip/tip_message_label.h"
#include "trellis/ui/widgets/image_view.h"

namespace trellis {
namespace {

constexpr const char* kSampleText = "这是一条提示";

// The icon of a kind; kinds without one keep the icon an earlier notice left.
const char* iconOf(int64_t kind) {
  switch (kind) {
    case 1:
      return "common_success_img.png";
    case 2:
    case 3:
      return "common_alert_img.png";
    default:
      return nullptr;
  }
}

}  // namespace

TipView::TipView(const QRectF& frame) : BaseView(frame) {}

void TipView::initView() {
  setIsDelayCloseInView(true);
  setDelayTime(kDelayTime);
  setAutoClose(true);
  initImage();
  initTips();
}

void TipView::initImage() {
  const double side = TipLayout::kIconSide;
  imageView_ = new ImageView(QRectF((bounds().width() - side) / 2, 0, side, side), this);
}

void TipView::initTips() {
  const double height = getTextSize(kSampleText, 16).height();
  tipLabel_ = new TipMessageLabel(QRectF(0, 22, bounds().width(), height), this);
  tipLabel_->setFont(ui::systemFont(16));
  tipLabel_->setTextColor(Qt::black);
  tipLabel_->setText(QString::fromUtf8(kSampleText));
}

bool TipView::parseData(const std::string& extra_param) {
  const std::optional<platform::Json> json = platform::parseJson(extra_param);
  if (!json || !json->is_object()) {
    return false;
  }
  const platform::JsonReader reader(*json);
  const platform::Json* type = reader.member("type");
  // Only a JSON number is taken: with {"type":"2"} or no type at all, type_ keeps its earlier
  // value and the request still succeeds.
  if (type && type->is_number()) {
    reader.readInt64("type", type_);
  }
  // Read into a local first, so a missing or unreadable msg leaves the earlier text in tips_.
  std::string message;
  if (reader.readString("msg", message)) {
    tips_ = message;
  }
  return true;
}

void TipView::updateView() {
  const QSizeF text = setImageViewAndTips();
  const TipLayout layout = TipLayout::forKind(type_, text);
  setWndSizeBasedType(layout.window);
  locationImageViewAndTips(layout);
  update();
}

QSizeF TipView::setImageViewAndTips() {
  // The font depends on the kind and must be set before measure() below, which uses the label's
  // current font.
  tipLabel_->setFont(ui::systemFont(type_ != 0 ? 16 : 14));
  tipLabel_->setTextColor(Qt::black);
  // With no message yet the label is empty and measures 0 × 0; an icon kind then gets a window of
  // 96 × 146.
  tipLabel_->setText(QString::fromStdString(tips_.value_or("")));
  tipLabel_->setWrapWidth(TipLayout::kWrapWidth);
  imageView_->setVisible(type_ != 0);
  if (const char* icon = iconOf(type_)) {
    imageView_->loadImageNamed(icon);
  }
  return tipLabel_->measure(TipLayout::kWrapWidth);
}

void TipView::setWndSizeBasedType(const QSizeF& size) {
  QWidget* tip_window = window();
  QRectF frame = ui::windowFrame(tip_window);
  frame.setSize(size);
  ui::setWindowFrame(tip_window, frame);
  // Centring comes after the resize because the origin depends on the new size. A 120 × 20 text of
  // kind 1, for example, gives a 216 × 146 window.
  ui::setWindowFrameOrigin(tip_window, ui::centredWindowOrigin(tip_window));
}

void TipView::locationImageViewAndTips(const TipLayout& layout) {
  tipLabel_->setFrame(layout.label);
  // For kind 0 the layout leaves the icon's frame empty; the icon is hidden then and keeps its old
  // frame.
  if (layout.shows_icon) {
    imageView_->setFrame(layout.icon);
  }
}

void TipView::runCloseEvent() {
  window()->close();
}

}  // namespace trellis
