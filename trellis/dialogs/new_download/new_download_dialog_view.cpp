/*
 * Supplies the building blocks of a dialog that subclasses assemble by calling the init methods
 * for the rows they want. Clicks and user edits go from the widgets' signals to virtual methods,
 * so the subclass decides what they do, while the folder choice and the moving of the highlight
 * between boxes are handled here. Fields and boxes find each other through Qt parenthood: a field
 * is a direct child of its box. Pointers to widgets stay null until the matching init method has
 * run, so initFilePath() has to come before selectPath().
 */
#include "trellis/dialogs/new_download/new_download_dialog_view.h"

#include <QEvent>
#include <QLineEdit>
#include <QPalette>

#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/close_dialog_button.h"
#include "trellis/dialogs/new_download/folder_chooser.h"
#include "trellis/dialogs/new_download/new_download_field_box.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/static_text_field.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace trellis {
namespace {

constexpr double kBoxX = 80;
constexpr double kBoxY = 9;
constexpr double kFieldHeight = 22;
constexpr double kSavePathY = 10;
constexpr double kSavePathBoxWidth = 446;
constexpr double kSavePathFieldWidth = 400;

}  // namespace

// Makes only the chooser; no row exists yet when the subclass's constructor body starts.
NewDownloadDialogView::NewDownloadDialogView(const QRectF& frame)
    : BaseView(frame), folder_chooser_(new FolderChooser(this)) {}

NewDownloadDialogView::~NewDownloadDialogView() = default;

// The new row is returned and not stored, so topView_ is set only if the caller does it.
ui::View* NewDownloadDialogView::initTop(double y) {
  auto* row = new ui::View(QRectF(0, y, kWidth, kRowHeight), this);
  const double text_height = getTextSize(kTitle, 16).height();
  auto* title =
      new StaticTextField(QRectF(214, kRowHeight - 20 - text_height, 120, text_height), row);
  title->setFont(ui::systemFont(16));
  title->setText(QString::fromUtf8(kTitle));
  ImageButton* close_button = makeCloseDialogButton(QRectF(20, 25, 15, 15), row);
  connect(close_button, &PushButton::clicked, this, &NewDownloadDialogView::close);
  return row;
}

// Both out parameters are written without a check and must point to real variables. The box is
// made first because the field becomes its child. The caption ends at x 65 whatever its width, 15
// points before the box.
ui::View* NewDownloadDialogView::initFieldRow(const QString& label,
                                              double y,
                                              double box_width,
                                              double field_width,
                                              NewDownloadFieldBox** box,
                                              QLineEdit** field) {
  auto* row = new ui::View(QRectF(0, y, kWidth, kRowHeight), this);
  const double text_width = getTextSize(label.toStdString(), 15).width();
  auto* caption = new StaticTextField(QRectF(55 - text_width, 20, text_width + 10, 17), row);
  caption->setFont(ui::systemFont(15));
  caption->setAlignment(TextAlignment::kRight);
  caption->setText(label);
  *box = initBox(row, box_width);
  *field = initTextField(*box, field_width);
  return row;
}

NewDownloadFieldBox* NewDownloadDialogView::initBox(ui::View* row, double width) {
  return new NewDownloadFieldBox(QRectF(kBoxX, kBoxY, width, NewDownloadFieldBox::kHeight), row);
}

QLineEdit* NewDownloadDialogView::initTextField(NewDownloadFieldBox* box, double width) {
  auto* field = new QLineEdit(box);
  // Inside the box's content area, centred on its height.
  const double content_height =
      NewDownloadFieldBox::kHeight - 2 * NewDownloadFieldBox::kContentMargin;
  // The offset splits the spare height evenly: a content area 32 points high would put the
  // 22-point field at y 5.
  const QRectF frame = NewDownloadFieldBox::contentFrame(
      QRectF(3, (content_height - kFieldHeight) / 2, width, kFieldHeight));
  // QLineEdit is placed in Qt's own coordinates and whole pixels, hence the conversion before the
  // rounding.
  field->setGeometry(box->toQt(frame).toRect());
  field->setFont(ui::systemFont(13));
  field->setFrame(false);
  field->setAttribute(Qt::WA_MacShowFocusRect, false);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Text, Qt::black);
  // A transparent base, with no frame and no focus ring, lets the box's fill and border show as
  // the field's own.
  palette.setColor(QPalette::Base, Qt::transparent);
  field->setPalette(palette);
  field->setAutoFillBackground(false);
  // The filter brings the field's focus-out events to eventFilter(), which a signal such as
  // editingFinished would not match exactly, since Return emits that too.
  field->installEventFilter(this);
  // textEdited reports the user's typing only; a setText() from code does not come through here.
  connect(field, &QLineEdit::textEdited, this, [this, field] { controlTextDidChange(field); });
  return field;
}

void NewDownloadDialogView::initFileName(double y, double box_width, double field_width) {
  filenameView_ = initFieldRow(QString::fromUtf8("文件名:"), y, box_width, field_width,
                               &filenameBox_, &textFilename_);
}

void NewDownloadDialogView::initFilePath() {
  pathView_ = initFieldRow(QString::fromUtf8("保存到:"), kSavePathY, kSavePathBoxWidth,
                           kSavePathFieldWidth, &pathBox_, &textPath_);
  // The path changes through the chooser or code, never by typing. Being read-only also keeps this
  // field out of the highlighting in controlTextDidEndEditing().
  textPath_->setReadOnly(true);
  textPath_->setFocusPolicy(Qt::NoFocus);
  // Starts 10 points after the field, which ends at x 403 in the same content coordinates.
  pathButton_ =
      new ImageButton(NewDownloadFieldBox::contentFrame(QRectF(413, 5, 20, 20)), pathBox_);
  pathButton_->setNormalImageName("new_download_open_folder.png");
  pathButton_->setHoverImageName("new_download_open_folder_blue.png");
  pathButton_->setPressImageName("new_download_open_folder_blue.png");
  pathButton_->setBordered(false);
  connect(pathButton_, &PushButton::clicked, this, &NewDownloadDialogView::selectPath);
}

void NewDownloadDialogView::initDownloadButton(ui::View* row) {
  downloadButton_ = new ThreeStateButton(QRectF(408, 9, 120, 35), row);
  downloadButton_->setStyle(ThreeStateButton::kBlue);
  downloadButton_->setBordered(false);
  downloadButton_->setTitle(QString::fromUtf8("下载"));
  connect(downloadButton_, &PushButton::clicked, this, &NewDownloadDialogView::download);
}

void NewDownloadDialogView::selectPath() {
  folder_chooser_->open(window(), textPath_->text(), [this](const QString& chosen) {
    if (!chosen.isEmpty()) {
      // setText() emits no textEdited, so the button's state has to be updated explicitly here.
      textPath_->setText(chosen);
      updateDownloadButton();
    }
    // Runs after the path is stored, so an override already sees the new folder; on a cancel it
    // sees the old one.
    folderChooserClosed();
  });
}

// Passes the highlight on when a field loses focus: with an address and a name field both
// editable, leaving the address unlights its box and lights the name's. Other fields are lit only
// if editable, enabled and visible; one in a hidden row counts as invisible. With no such field,
// no box is lit.
void NewDownloadDialogView::controlTextDidEndEditing(QLineEdit* field) {
  NewDownloadFieldBox* ended = boxOf(field);
  if (!ended) {
    return;
  }
  ended->setHighlighted(false);
  for (QLineEdit* other : findChildren<QLineEdit*>()) {
    if (other != field && !other->isReadOnly() && other->isEnabled() && other->isVisible()) {
      if (NewDownloadFieldBox* box = boxOf(other)) {
        box->setHighlighted(true);
      }
    }
  }
}

// Looks at the direct parent only, so a field wrapped in another widget inside the box would give
// null and lose its highlighting.
NewDownloadFieldBox* NewDownloadDialogView::boxOf(const QLineEdit* field) const {
  return field ? qobject_cast<NewDownloadFieldBox*>(field->parentWidget()) : nullptr;
}

bool NewDownloadDialogView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
      controlTextDidEndEditing(field);
    }
  }
  // The filter runs before the field sees the event. Passing the base class's answer on, rather
  // than true, lets the field do its own focus-out work, such as hiding the cursor.
  return BaseView::eventFilter(watched, event);
}

}  // namespace trellis
