#pragma once

#include <QString>

#include "platform/ui/view.h"

namespace trellis {

class ImageButton;

// The top row of the dialogs: 60 points high, the title centred in the system font of 16 and
// the close cross at the left.
class DialogTitleRow : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 60;

  // Spans `width` at the height `y` of the parent.
  DialogTitleRow(double width, double y, const QString& title, QWidget* parent);

  ImageButton* closeButton() const { return closeButton_; }

 private:
  ImageButton* closeButton_ = nullptr;  // child of the row
};

}  // namespace trellis
