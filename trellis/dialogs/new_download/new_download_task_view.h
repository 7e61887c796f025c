#pragma once

#include <QString>

#include "trellis/dialogs/new_download/new_download_dialog_view.h"
#include "trellis/ui/dialog_layout.h"

namespace trellis {

class ImageButton;

// Content of the address dialog (window type 5): the address, filled from the clipboard and
// checked as typed, a proposed file name, the save path and "下载", which hands the three
// texts to the host (command 54). The dialog collapses to its address row while the address is
// empty.
class NewDownloadTaskView : public NewDownloadDialogView {
  Q_OBJECT

 public:
  // Centred; 550 wide, 130 high while collapsed and 250 while expanded.
  static constexpr double kMaximumHeight = 250;
  static constexpr double kMinimumHeight = 130;
  static constexpr DialogLayout kLayout{.width = kWidth,
                                        .height = kMaximumHeight,
                                        .title = kTitle,
                                        .location = 0};
  static constexpr double kExpandedTopY = 190;
  static constexpr double kCollapsedTopY = 70;
  static constexpr double kExpandedUrlY = 130;
  static constexpr double kCollapsedUrlY = 10;

  QLineEdit* urlField() const { return textUrl_; }
  ImageButton* copyButton() const { return copyButton_; }
  bool isExpanded() const;

  // The clipboard's text, or the empty text.
  static QString getPasteboardString();

  void updateBoxViewWithUrlFieldStringValue(const QString& text);
  void UpdateWnd(bool expanded);
  void updateCpButtonWithUrlFieldStringValue(const QString& text);
  void updateNameField(const QString& text);
  // The copy button: the address goes to the clipboard.
  void cpURL();

  // NewDownloadDialogView:
  void close() override;
  void download() override;

 protected:
  explicit NewDownloadTaskView(const QRectF& frame);

  // BaseView:
  void initView() override;
  bool parseData(const std::string& extra_param) override;
  void updateView() override;

  // NewDownloadDialogView:
  void controlTextDidChange(QLineEdit* field) override;
  void updateDownloadButton() override;

 private:
  void initUrl();
  // Rows shown and placed for the expanded or the collapsed dialog.
  void layoutRows(bool expanded);
  // The address as if typed: the layout, the copy button, the proposed name.
  void addressChanged(const QString& text);

  QString lastString_;
  ui::View* urlView_ = nullptr;
  NewDownloadFieldBox* urlBox_ = nullptr;
  QLineEdit* textUrl_ = nullptr;
  ImageButton* copyButton_ = nullptr;
};

}  // namespace trellis
