#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace trellis {

// The folder chooser of the new-download dialogs: Qt's own file dialog, folders only, one
// choice, modal to the dialog's window and marked as its sheet, so that working in it counts as
// staying in the dialog. It never blocks: the answer comes through the callback.
class FolderChooser : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "选择要保存的路径";

  explicit FolderChooser(QObject* parent = nullptr);
  ~FolderChooser() override;

  // Opens over `window` at `start_folder`. `done` gets the chosen folder's path, or an empty
  // text when the user cancelled. A chooser already open is brought to the front instead.
  void open(QWidget* window,
            const QString& start_folder,
            std::function<void(const QString& chosen)> done);

  // The open chooser, or null.
  QFileDialog* dialog() const { return dialog_; }

 private:
  QPointer<QFileDialog> dialog_;
};

}  // namespace trellis
