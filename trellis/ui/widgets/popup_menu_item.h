#pragma once

#include "trellis/ui/widgets/custom_menu_item.h"

namespace trellis {

// Menu row with an optional tick (state 1), a title at x = 30 and a shortcut text that ends
// 20 points before the right edge.
class PopupMenuItem : public CustomMenuItem {
  Q_OBJECT

 public:
  PopupMenuItem(int32_t state,
                const QString& title,
                const QString& key_equivalent,
                QWidget* parent = nullptr);
  PopupMenuItem(const QString& title, const QString& key_equivalent, QWidget* parent = nullptr);

  int32_t itemState() const { return itemState_; }
  void setItemState(int32_t state);
  const QString& keyEquivalent() const { return keyEquivalent_; }

  // AccessibleControl:
  std::optional<bool> accessibleChecked() const override { return itemState_ == 1; }

 protected:
  // CustomMenuItem:
  void drawContent(ui::Canvas& canvas) override;

 private:
  static constexpr double kTickX = 3.0;
  static constexpr double kTitleX = 30.0;
  static constexpr double kKeyRightMargin = 20.0;

  int32_t itemState_;
  QString keyEquivalent_;
};

}  // namespace trellis
