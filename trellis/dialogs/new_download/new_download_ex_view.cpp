/*
 * Shows a download whose path the host supplies, and returns the user's decision with the final
 * folder and name. initView builds the fields that parseData then fills by splitting the path, and
 * updateView sets the button and focus from what parseData left there. The buttons and the keys
 * both end in onFinalMsg, which answers the host before closing the window.
 */
#include "trellis/dialogs/new_download/new_download_ex_view.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/base/json_reader.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/ui/window_level.h"
#include "trellis/dialogs/new_download/new_download_rules.h"
#include "trellis/ui/widgets/my_formatter.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

// The save-path row sits at 10 and is 60 high, so the name row starts where it ends, at 70.
constexpr double kFilenameY = 70;
constexpr double kFilenameBoxWidth = 315;
constexpr double kFilenameFieldWidth = 300;

int maxFileNameLength() {
  return static_cast<int>(platform::Settings::instance().number("kMaxFileNameLength"));
}

// "/a/b/c.txt" as ("/a/b", "c.txt"); a path without a folder has the empty one.
std::pair<QString, QString> splitLastComponent(QString path) {
  // Trailing slashes are dropped so that "/a/b/" gives "/a" and "b"; the size check keeps a lone
  // "/" from becoming empty.
  while (path.size() > 1 && path.endsWith('/')) {
    path.chop(1);
  }
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) {
    return {QString(), path};
  }
  // For "/c.txt" the slash is at 0 and the part before it is empty, so the root is returned
  // explicitly.
  return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

}  // namespace

NewDownloadExView::NewDownloadExView(const QRectF& frame) : NewDownloadDialogView(frame) {}

NewDownloadExView::~NewDownloadExView() = default;

void NewDownloadExView::initView() {
  topView_ = initTop(kTopY);
  initFileName(kFilenameY, kFilenameBoxWidth, kFilenameFieldWidth);
  formatter_ = new MyFormatter(this);
  // Counts encoded bytes, not characters: a Chinese character usually takes three, so two of them
  // use six of the limit.
  formatter_->setLengthUnit(MyFormatter::LengthUnit::kUtf8Bytes);
  formatter_->setMaxLength(maxFileNameLength());
  // The field must exist by now, and likewise its row before the download button is placed in it.
  formatter_->attachTo(textFilename_);
  initDownloadButton(filenameView_);
  initFilePath();
}

QString NewDownloadExView::handleFilename(const QString& name) {
  return new_download::handleFilename(name, maxFileNameLength());
}

bool NewDownloadExView::parseData(const std::string& extra_param) {
  const std::optional<platform::Json> json = platform::parseJson(extra_param);
  if (!json) {
    // Returns before any field is touched.
    platform::logf("[newDownload] parse data(%s) failed!", extra_param.c_str());
    return false;
  }
  const platform::JsonReader reader(*json);
  std::string path;
  reader.readString("path", path);
  const auto [folder, name] = splitLastComponent(QString::fromStdString(path));
  textPath_->setText(folder);
  textFilename_->setText(handleFilename(name));
  // A request that does not mention name_editable gets a fixed name.
  bool editable = false;
  reader.readBool("name_editable", editable);
  textFilename_->setEnabled(editable);
  return true;
}

void NewDownloadExView::updateView() {
  updateDownloadButton();
  // Relies on parseData having set the enabled state. Selecting the whole name lets the first
  // typed character replace it.
  if (textFilename_->isEnabled()) {
    textFilename_->setFocus();
    textFilename_->selectAll();
  }
}

void NewDownloadExView::controlTextDidChange(QLineEdit*) {
  updateDownloadButton();
}

void NewDownloadExView::updateDownloadButton() {
  downloadButton_->setEnabled(new_download::isExDownloadEnabled(textFilename_->text()));
}

void NewDownloadExView::folderChooserClosed() {
  ui::orderFront(window(), true);
}

void NewDownloadExView::onFinalMsg(bool confirm) {
  // If the answer cannot be built, the window stays open and the host has heard nothing.
  if (answerHost(confirm)) {
    window()->close();
  }
}

// Sends the answer without closing the window; false means that nothing was sent.
bool NewDownloadExView::answerHost(bool confirm) {
  const QString name = textFilename_->text();
  const std::optional<std::string> data = new_download::finalJson(textPath_->text(), name, confirm);
  // Kept in a variable so that the pointer passed to either log call stays valid.
  const QByteArray folder = textPath_->text().toUtf8();
  if (!data) {
    platform::logf("[downloadex]url=%s, name = %s, NSJSONSerialization failed", folder.constData(),
                   name.toUtf8().constData());
    return false;
  }
  platform::logf("[downloadex]url=%s, name = %s, data = %s", folder.constData(),
                 name.toUtf8().constData(), data->c_str());
  DoCallBack(kTrellisCommandNewDownloadEx, *data);
  return true;
}

void NewDownloadExView::close() {
  onFinalMsg(false);
}

void NewDownloadExView::download() {
  onFinalMsg(true);
}

// True marks the key as handled; Key_Enter is the one on the numeric keypad.
bool NewDownloadExView::keyDown(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      onFinalMsg(true);
      return true;
    case Qt::Key_Escape:
      onFinalMsg(false);
      return true;
    default:
      return false;
  }
}

}  // namespace trellis
