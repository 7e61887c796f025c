/*
 * Builds the dialog in which a download is entered and hands it to the host. Opening it runs
 * parseData for the save path and updateView for the clipboard's address; later edits arrive in
 * controlTextDidChange. Both an opening and an edited address go through addressChanged, which
 * settles the layout, the copy button and the proposed name in turn, and updateDownloadButton then
 * reads the fields as they stand. lastString_ remembers the previous address, so that the window
 * changes size when the text turns empty or stops being empty.
 */
#include "trellis/dialogs/new_download/new_download_task_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "trellis/dialogs/new_download/new_download_field_box.h"
#include "trellis/dialogs/new_download/new_download_rules.h"
#include "trellis/dialogs/new_download/new_download_task_window_controller.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

constexpr double kFilenameY = 70;
// The address box leaves 40 beside its field (315 - 275), room for the copy button; the name box
// leaves 10 (446 - 436).
constexpr double kUrlBoxWidth = 315;
constexpr double kUrlFieldWidth = 275;
constexpr double kFilenameBoxWidth = 446;
constexpr double kFilenameFieldWidth = 436;

QString makerDomain() {
  return QString::fromStdString(platform::Settings::instance().text("kMakerDomain"));
}

int maxFileNameLength() {
  return static_cast<int>(platform::Settings::instance().number("kMaxFileNameLength"));
}

}  // namespace

NewDownloadTaskView::NewDownloadTaskView(const QRectF& frame) : NewDownloadDialogView(frame) {}

void NewDownloadTaskView::initView() {
  topView_ = initTop(kCollapsedTopY);
  initUrl();
  initFileName(kFilenameY, kFilenameBoxWidth, kFilenameFieldWidth);
  initFilePath();
  // Needs urlBox_ from initUrl, and layoutRows needs the name and path rows, so both calls follow
  // the building of the rows. layoutRows is enough here, without UpdateWnd, because the controller
  // itself starts the window at its collapsed height.
  urlBox_->setHighlighted(true);
  layoutRows(false);
}

void NewDownloadTaskView::initUrl() {
  urlView_ = initFieldRow(QString::fromUtf8("网址:"), kCollapsedUrlY, kUrlBoxWidth, kUrlFieldWidth,
                          &urlBox_, &textUrl_);
  textUrl_->setPlaceholderText(QString::fromUtf8("支持HTTP"));
  copyButton_ = new ImageButton(NewDownloadFieldBox::contentFrame(QRectF(283, 5, 20, 20)), urlBox_);
  copyButton_->setNormalImageName("new_download_copy.png");
  copyButton_->setHoverImageName("new_download_copy_blue.png");
  copyButton_->setPressImageName("new_download_copy_blue.png");
  copyButton_->setDisableImageName("new_download_copy_disable.png");
  copyButton_->setBordered(false);
  connect(copyButton_, &PushButton::clicked, this, &NewDownloadTaskView::cpURL);
  initDownloadButton(urlView_);
  downloadButton_->setTitleFontSize(13);
}

bool NewDownloadTaskView::isExpanded() const {
  return filenameView_->isVisibleTo(this);
}

QString NewDownloadTaskView::getPasteboardString() {
  return QGuiApplication::clipboard()->text();
}

// A request that does not parse leaves the path field as the last request set it; one that parses
// without a path empties the field.
bool NewDownloadTaskView::parseData(const std::string& extra_param) {
  const std::optional<platform::Json> json = platform::parseJson(extra_param);
  if (!json) {
    platform::logf("[newDownload] parse data(%s) failed!", extra_param.c_str());
    return false;
  }
  std::string path;
  platform::JsonReader(*json).readString("path", path);
  textPath_->setText(QString::fromStdString(path));
  return true;
}

void NewDownloadTaskView::updateView() {
  const QString copied = getPasteboardString();
  textUrl_->setText(copied);
  addressChanged(copied);
  // Comes after addressChanged because it reads the name that addressChanged has just proposed.
  updateDownloadButton();
  textUrl_->setFocus();
  textUrl_->selectAll();
}

void NewDownloadTaskView::controlTextDidChange(QLineEdit* field) {
  if (field == textUrl_) {
    addressChanged(field->text());
  }
  updateDownloadButton();
}

void NewDownloadTaskView::addressChanged(const QString& text) {
  updateBoxViewWithUrlFieldStringValue(text);
  updateCpButtonWithUrlFieldStringValue(text);
  updateNameField(text);
}

// The window changes between empty and not empty: going from "" to "w" expands it, from "w" to
// "ww" does nothing, and clearing the text collapses it.
void NewDownloadTaskView::updateBoxViewWithUrlFieldStringValue(const QString& text) {
  if (text.isEmpty()) {
    UpdateWnd(false);
  } else if (lastString_.isEmpty()) {
    UpdateWnd(true);
  }
  lastString_ = text;
}

void NewDownloadTaskView::UpdateWnd(bool expanded) {
  layoutRows(expanded);
  NewDownloadTaskWindowController::getInstance().ChangeWndFrame(expanded);
}

// y counts from the bottom, so the rows move up by 120 as the height goes from 130 to 250 and stay
// equally far from the top: 250 - 190 and 130 - 70 are both 60.
void NewDownloadTaskView::layoutRows(bool expanded) {
  filenameView_->setVisible(expanded);
  pathView_->setVisible(expanded);
  topView_->setFrameOrigin(QPointF(0, expanded ? kExpandedTopY : kCollapsedTopY));
  urlView_->setFrameOrigin(QPointF(0, expanded ? kExpandedUrlY : kCollapsedUrlY));
}

void NewDownloadTaskView::updateCpButtonWithUrlFieldStringValue(const QString& text) {
  copyButton_->setEnableState(!text.isEmpty());
}

void NewDownloadTaskView::updateNameField(const QString& text) {
  // Replaces whatever the name field holds, a hand-typed name included; an address that yields no
  // proposal empties it.
  textFilename_->setText(new_download::proposedFileName(text, makerDomain(), maxFileNameLength()));
}

void NewDownloadTaskView::updateDownloadButton() {
  downloadButton_->setEnabled(
      new_download::isTaskDownloadEnabled(textUrl_->text(), textFilename_->text()));
}

void NewDownloadTaskView::cpURL() {
  QGuiApplication::clipboard()->setText(textUrl_->text());
}

void NewDownloadTaskView::close() {
  window()->close();
}

void NewDownloadTaskView::download() {
  const std::optional<std::string> data =
      new_download::taskJson(textUrl_->text(), textFilename_->text(), textPath_->text());
  // On failure the dialog stays open with its texts, and the host hears nothing.
  if (!data) {
    platform::logf("[download]url=%s, name = %s, NSJSONSerialization failed",
                   textUrl_->text().toUtf8().constData(),
                   textFilename_->text().toUtf8().constData());
    return;
  }
  DoCallBack(kTrellisCommandNewDownload, *data);
  close();
}

}  // namespace trellis
