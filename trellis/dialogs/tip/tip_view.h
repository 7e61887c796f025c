#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "trellis/dialogs/tip/tip_layout.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class ImageView;
class TipMessageLabel;

// Content of the tip window (window type 13): one message, with the success or alert icon above
// it for kinds 1 to 3. It sizes its window to the message and closes 1.5 s after it is shown,
// or after the pointer leaves it. Kind and message are kept from one request to the next.
class TipView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kDelayTime = 1.5;
  // Centred whatever the request's position, rounded; the view sizes the window to its message.
  static constexpr DialogLayout kLayout{.width = 340,
                                        .height = 200,
                                        .location = 0,
                                        .radius = 10.0,
                                        .role = ui::WindowRole::kTip};

  int64_t type() const { return type_; }
  const std::optional<std::string>& tips() const { return tips_; }
  TipMessageLabel* tipLabel() const { return tipLabel_; }
  ImageView* imageView() const { return imageView_; }

 protected:
  explicit TipView(const QRectF& frame);

  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;
  void runCloseEvent() override;

 private:
  void initImage();
  void initTips();
  // The label's text and font and the icon for the current kind; returns the text's size.
  QSizeF setImageViewAndTips();
  void setWndSizeBasedType(const QSizeF& size);
  void locationImageViewAndTips(const TipLayout& layout);

  ImageView* imageView_ = nullptr;
  TipMessageLabel* tipLabel_ = nullptr;
  int64_t type_ = 0;
  std::optional<std::string> tips_;
};

}  // namespace trellis
