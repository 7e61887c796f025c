#pragma once

#include <QString>

#include "trellis/dialogs/new_download/new_download_dialog_view.h"

namespace trellis {

class MyFormatter;

// Content of the dialog for a download the host already knows (window type 6): the proposed
// file name (editable when the host allows it) and folder; the user's decision goes back as
// command 55 with the final path, confirmed by "下载" or Return, cancelled by the close button
// or Escape.
class NewDownloadExView : public NewDownloadDialogView {
  Q_OBJECT

 public:
  static constexpr double kTopY = 130;

  explicit NewDownloadExView(const QRectF& frame);
  ~NewDownloadExView() override;

  // Sends the final path with the decision and closes; keeps the dialog open when the texts
  // cannot be written.
  void onFinalMsg(bool confirm);
  // The host's name made fit to save.
  static QString handleFilename(const QString& name);

  // NewDownloadDialogView:
  void close() override;
  void download() override;

 protected:
  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;

  // NewDownloadDialogView:
  void controlTextDidChange(QLineEdit* field) override;
  void updateDownloadButton() override;
  void folderChooserClosed() override;

  // QWidget:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  MyFormatter* formatter_ = nullptr;  // a child
};

}  // namespace trellis
