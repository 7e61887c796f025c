#pragma once

#include <QRectF>
#include <QString>

#include "trellis/ui/base_view.h"

class QLineEdit;

namespace trellis {

class FolderChooser;
class ImageButton;
class NewDownloadFieldBox;
class ThreeStateButton;

// What the two "新建下载任务" dialogs share: rows of 60 points across the 550-point window (the
// title row with its close button, labelled field rows, the save-path row with its folder
// button), the blue download button and the folder choice. Subclasses decide what the buttons
// and the fields' changes do.
class NewDownloadDialogView : public BaseView {
  Q_OBJECT

 public:
  static constexpr double kWidth = 550;
  static constexpr double kRowHeight = 60;
  static constexpr const char* kTitle = "新建下载任务";

  ~NewDownloadDialogView() override;

  QLineEdit* filenameField() const { return textFilename_; }
  QLineEdit* pathField() const { return textPath_; }
  ThreeStateButton* downloadButton() const { return downloadButton_; }
  const FolderChooser& folderChooser() const { return *folder_chooser_; }

  virtual void close() = 0;
  virtual void download() = 0;
  // The folder button: the chooser opens at the save path; a confirmed choice replaces it.
  void selectPath();

 protected:
  explicit NewDownloadDialogView(const QRectF& frame);

  // The title row at `y`.
  ui::View* initTop(double y);
  // A field row at `y`: the right-aligned label, the box and the field in it.
  ui::View* initFieldRow(const QString& label,
                         double y,
                         double box_width,
                         double field_width,
                         NewDownloadFieldBox** box,
                         QLineEdit** field);
  NewDownloadFieldBox* initBox(ui::View* row, double width);
  QLineEdit* initTextField(NewDownloadFieldBox* box, double width);
  // The file-name row at `y` and the save-path row at 10 (with its folder button).
  void initFileName(double y, double box_width, double field_width);
  void initFilePath();
  // The download button in `row`.
  void initDownloadButton(ui::View* row);

  // A field's text changed by the user; editing of a field ended.
  virtual void controlTextDidChange(QLineEdit* field) = 0;
  virtual void controlTextDidEndEditing(QLineEdit* field);
  virtual void updateDownloadButton() = 0;
  // Runs after the folder chooser closed, whether or not a folder was chosen.
  virtual void folderChooserClosed() {}

  // The box holding `field`, or null.
  NewDownloadFieldBox* boxOf(const QLineEdit* field) const;

  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

  ui::View* topView_ = nullptr;
  ui::View* filenameView_ = nullptr;
  NewDownloadFieldBox* filenameBox_ = nullptr;
  QLineEdit* textFilename_ = nullptr;
  ui::View* pathView_ = nullptr;
  NewDownloadFieldBox* pathBox_ = nullptr;
  QLineEdit* textPath_ = nullptr;
  ImageButton* pathButton_ = nullptr;
  ThreeStateButton* downloadButton_ = nullptr;

 private:
  FolderChooser* folder_chooser_ = nullptr;  // a child
};

}  // namespace trellis
