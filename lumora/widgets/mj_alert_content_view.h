#pragma once

#include <QSizeF>
#include <QString>

#include <functional>

#include "platform/ui/view.h"

namespace lumora {

class MJCloseButton;
class MJCustomButton;

// The content of the confirmation bubble: title, icon, message and the OK / cancel / close
// controls, each of which answers through `onAnswer`.
class MJAlertContentView : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kWidth = 442;
  static constexpr double kHeight = 190;

  MJAlertContentView(const QString& message,
                     std::function<void(bool)> on_answer,
                     QWidget* parent = nullptr);

  // The size of `text` in the system font of `font_size`, laid out within 1000 x 1000.
  static QSizeF GetTextSize(const QString& text, double font_size);

  MJCustomButton* btnOK() const { return btnOK_; }
  MJCustomButton* btnCancel() const { return btnCancel_; }
  MJCloseButton* btnClose() const { return btnClose_; }

 private:
  // A bottom-left frame of the bubble in Qt's top-left coordinates.
  static QRect qtFrame(double x, double y, double w, double h);

  MJCustomButton* btnOK_;
  MJCustomButton* btnCancel_;
  MJCloseButton* btnClose_;
};

}  // namespace lumora
