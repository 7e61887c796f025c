/*
 * Builds a row of fixed height, placing the title by its measured text height, and connects
 * nothing to the close button here: the code that creates the row reaches it through
 * closeButton().
 */
#include "trellis/dialogs/common/dialog_title_row.h"

#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/close_dialog_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_button.h"

namespace trellis {

DialogTitleRow::DialogTitleRow(double width, double y, const QString& title, QWidget* parent)
    : ui::View(QRectF(0, y, width, kHeight), parent) {
  const QSizeF text = getTextSize(title.toStdString(), 16);
  auto* label =
      new CustomFixedLabel(QRectF(0, kHeight - 20 - text.height(), width, text.height()), this);
  label->setFont(ui::systemFont(16));
  label->setText(title);

  closeButton_ = makeCloseDialogButton(QRectF(20, 25, 15, 15), this);
}

}  // namespace trellis
