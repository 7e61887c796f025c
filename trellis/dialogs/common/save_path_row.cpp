/*
 * Builds a caption, a box and, inside the box, a field and a folder button, all owned by the row
 * through Qt parenthood. The field's text is the only record of the path: path() and setPath()
 * read and write it directly. A click on the button runs selectPath(), which returns at once; the
 * chosen folder arrives later through a callback.
 */
#include "trellis/dialogs/common/save_path_row.h"

#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/new_download/folder_chooser.h"
#include "trellis/dialogs/new_download/new_download_field_box.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/image_button.h"

namespace trellis {
namespace {

constexpr double kFieldWidth = 400;

}  // namespace

SavePathRow::SavePathRow(double width, double y, double box_width, QWidget* parent)
    : ui::View(QRectF(0, y, width, kHeight), parent) {
  const QString caption = QString::fromUtf8("保存到:");
  const double caption_width = getTextSize(caption.toStdString(), 15).width();
  // The label's right edge is at x 65 for any caption width, since 55 - w plus w + 10 is 65; that
  // leaves 15 points before the box.
  auto* label = new CustomFixedLabel(QRectF(55 - caption_width, 20, caption_width + 10, 17), this);
  label->setFont(ui::systemFont(15));
  label->setAlignment(TextAlignment::kRight);
  label->setText(caption);

  // The field and the button inside have fixed positions, so box_width must leave room for content
  // up to x 433.
  box_ = new NewDownloadFieldBox(QRectF(80, 9, box_width, NewDownloadFieldBox::kHeight), this);
  field_ =
      new StaticTextField(NewDownloadFieldBox::contentFrame(QRectF(3, 0, kFieldWidth, 22)), box_);
  field_->setFont(ui::systemFont(13));
  field_->setTextColor(Qt::black);
  field_->setTruncatesTail(true);

  folderButton_ = new ImageButton(NewDownloadFieldBox::contentFrame(QRectF(413, 5, 20, 20)), box_);
  folderButton_->setNormalImageName("new_download_open_folder.png");
  folderButton_->setHoverImageName("new_download_open_folder_blue.png");
  folderButton_->setPressImageName("new_download_open_folder_blue.png");
  folderButton_->setBordered(false);
  connect(folderButton_, &PushButton::clicked, this, &SavePathRow::selectPath);
  folder_chooser_ = new FolderChooser(this);
}

QString SavePathRow::path() const {
  return field_->text();
}

void SavePathRow::setPath(const QString& path) {
  field_->setText(path);
}

void SavePathRow::selectPath() {
  // The row owns the chooser, and the chooser's connection carries this callback, so it cannot run
  // once the row is gone. A click while the chooser is open only raises it, and the new callback
  // is dropped.
  folder_chooser_->open(window(), path(), [this](const QString& chosen) {
    if (!chosen.isEmpty()) {
      setPath(chosen);
    }
  });
}

}  // namespace trellis
