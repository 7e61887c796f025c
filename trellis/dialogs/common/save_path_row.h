#pragma once

#include <QString>

#include "platform/ui/view.h"

namespace trellis {

class FolderChooser;
class ImageButton;
class NewDownloadFieldBox;
class StaticTextField;

// The "保存到:" row of the dialogs: a grey box with the folder the download goes to (the user
// cannot type into it) and a folder button that opens the folder chooser.
class SavePathRow : public ui::View {
  Q_OBJECT

 public:
  static constexpr double kHeight = 60;

  // Spans `width` at the height `y` of the parent; the box is `box_width` wide.
  SavePathRow(double width, double y, double box_width, QWidget* parent);

  QString path() const;
  void setPath(const QString& path);

  ImageButton* folderButton() const { return folderButton_; }
  const FolderChooser& folderChooser() const { return *folder_chooser_; }

  // Opens the folder chooser at the path; a confirmed choice replaces it, a cancelled one keeps
  // it.
  void selectPath();

 private:
  // Children of the row.
  NewDownloadFieldBox* box_ = nullptr;
  StaticTextField* field_ = nullptr;
  ImageButton* folderButton_ = nullptr;
  FolderChooser* folder_chooser_ = nullptr;
};

}  // namespace trellis
