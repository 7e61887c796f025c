#include "trellis/dialogs/new_download/folder_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QUrl>

namespace trellis {

FolderChooser::FolderChooser(QObject* parent) : QObject(parent) {}

FolderChooser::~FolderChooser() {
  if (dialog_) {
    dialog_->deleteLater();
  }
}

void FolderChooser::open(QWidget* window,
                         const QString& start_folder,
                         std::function<void(const QString& chosen)> done) {
  if (dialog_) {
    dialog_->raise();
    dialog_->activateWindow();
    return;
  }
  auto* dialog = new QFileDialog(window, QString::fromUtf8(kTitle));
  dialog_ = dialog;
  dialog->setWindowFlags((dialog->windowFlags() & ~Qt::WindowType_Mask) | Qt::Sheet);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::ShowDirsOnly);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The save-path text read as a URL: a file URL or a plain path both name the folder; without
  // one that exists the chooser starts at home rather than wherever the browser was started.
  const QUrl start = QUrl::fromUserInput(start_folder, QString(), QUrl::AssumeLocalFile);
  const QString folder = start.isLocalFile() ? start.toLocalFile() : QString();
  dialog->setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
  connect(dialog, &QFileDialog::finished, this, [this, dialog, done = std::move(done)](int result) {
    // Closed: the next open makes a new chooser while this one waits for its deletion.
    dialog_ = nullptr;
    const QStringList chosen = dialog->selectedFiles();
    done(result == QDialog::Accepted && !chosen.isEmpty() ? chosen.first() : QString());
  });
  dialog->open();
}

}  // namespace trellis
