#pragma once

#include <QString>

#include "trellis/dialogs/new_download/new_download_dialog_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class MyFormatter;

// Content of the dialog for a download the host already knows (window type 6): the proposed
// file name (editable when the host allows it) and folder; the user's decision goes back as
// command 55 with the final path, confirmed by "下载" or Return, cancelled by the close button
// or Escape.
class NewDownloadExView : public NewDownloadDialogView {
  Q_OBJECT

 public:
  // Centred, 550 × 190.
  static constexpr DialogLayout kLayout{.width = kWidth,
                                        .height = 190,
                                        .title = kTitle,
                                        .location = 0};
  static constexpr double kTopY = 130;

  ~NewDownloadExView() override;

  // Sends the final path with the decision and closes; keeps the dialog open when the texts
  // cannot be written.
  void onFinalMsg(bool confirm);
  // Sends the final path with the decision; false when the texts cannot be written.
  bool answerHost(bool confirm);
  // The host's name made fit to save.
  static QString handleFilename(const QString& name);

  // NewDownloadDialogView:
  void close() override;
  void download() override;

  // BaseView: Return confirms and Escape cancels, whichever control has the keyboard.
  bool keyDown(const QKeyEvent& event) override;

 protected:
  explicit NewDownloadExView(const QRectF& frame);

  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;

  // NewDownloadDialogView:
  void controlTextDidChange(QLineEdit* field) override;
  void updateDownloadButton() override;
  void folderChooserClosed() override;

 private:
  MyFormatter* formatter_ = nullptr;  // a child
};

}  // namespace trellis
