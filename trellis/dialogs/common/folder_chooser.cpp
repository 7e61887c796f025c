#include "trellis/dialogs/common/folder_chooser.h"

#include <QFileDialog>
#include <QUrl>

namespace trellis {

std::optional<std::string> chooseFolder(QWidget* parent, const std::string& start_path) {
  QFileDialog chooser(parent, QString::fromUtf8("选择要保存的路径"));
  chooser.setFileMode(QFileDialog::Directory);
  chooser.setOption(QFileDialog::ShowDirsOnly);
  // The save path may be given as a file URL or as a plain path.
  const QUrl start = QUrl::fromUserInput(QString::fromStdString(start_path));
  if (start.isLocalFile()) {
    chooser.setDirectory(start.toLocalFile());
  }
  if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return chooser.selectedFiles().first().toStdString();
}

}  // namespace trellis
