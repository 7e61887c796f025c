/*
 * Asks the host for its browser list and turns the answer into source buttons. initView prepares
 * the slots, title row, button area and pictures; updateView sends the request, and
 * onBrowserListLoaded replaces the buttons when the answer comes. A click sends the button's key
 * back and closes the window. The y axis runs upward from the bottom edge, so the title row has
 * the largest y and the second button row the smallest.
 */
#include "trellis/dialogs/bookmark/bookmark_import_view.h"

#include "platform/base/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resources.h"
#include "trellis/dialogs/bookmark/bookmark_import_button.h"
#include "trellis/dialogs/bookmark/bookmark_sources.h"
#include "trellis/dialogs/close_dialog_button.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/static_text_field.h"

namespace trellis {
namespace {

constexpr double kTitleRowHeight = 60;
constexpr double kButtonsHeight = 290;
constexpr double kStripCell = 120;
constexpr double kRadius = 10;
const QColor kSeparator(229, 229, 229);

// A 60-point picture: the whole image, or one 120-point cell of a strip drawn at that size.
QImage sourceImage(const std::string& name, int strip_x, const QRectF& bound) {
  const QImage image = getImage(name);
  if (image.isNull()) {
    return image;
  }
  const double scale = image.devicePixelRatio();
  // A negative strip_x takes the whole picture. Cells are cut in pixels: at ratio 2, strip_x 240
  // copies a 240-pixel square from x 480, which then shrinks to 120 pixels, or 60 points.
  const QImage cell =
      strip_x < 0
          ? image
          : image.copy(QRectF(strip_x * scale, 0, kStripCell * scale, kStripCell * scale).toRect());
  const QSize pixels = (bound.size() * scale).toSize();
  QImage scaled = cell.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(scale);
  return scaled;
}

}  // namespace

BookmarkImportView::BookmarkImportView(const QRectF& frame) : BaseView(frame) {}

void BookmarkImportView::initView() {
  // Must run before initImages, which scales the pictures to buttonImageBound_.
  initParams();
  initTop();
  buttonsView_ = new ui::View(QRectF(0, 0, bounds().width(), kButtonsHeight), this);
  initImages();
}

void BookmarkImportView::initParams() {
  buttonImageBound_ = QRectF(0, 0, 60, 60);
  // Four slots to a row, 128 apart, which leaves 20 between tiles of width 108. Slot 3 is at (440,
  // 152) and slot 4 wraps to (56, 20).
  for (size_t i = 0; i < pos_rects_.size(); ++i) {
    pos_rects_[i] = QPointF(56 + 128 * double(i % 4), i < 4 ? 152 : 20);
  }
}

void BookmarkImportView::initTop() {
  const double width = bounds().width();
  auto* row =
      new ui::View(QRectF(0, bounds().height() - kTitleRowHeight, width, kTitleRowHeight), this);
  const char* title = "导入书签";
  const double text_height = getTextSize(title, 16).height();
  auto* label =
      new StaticTextField(QRectF(0, kTitleRowHeight - 20 - text_height, width, text_height), row);
  label->setFont(ui::systemFont(16));
  label->setAlignment(TextAlignment::kCenter);
  label->setText(QString::fromUtf8(title));
  ImageButton* close_button = makeCloseDialogButton(QRectF(20, 25, 15, 15), row);
  connect(close_button, &PushButton::clicked, this, &BookmarkImportView::close);
}

void BookmarkImportView::initImages() {
  for (const BookmarkSource& source : allBookmarkSources()) {
    *imageOf(source.key) = sourceImage(source.image, source.strip_x, buttonImageBound_);
  }
}

QImage* BookmarkImportView::imageOf(const std::string& key) {
  if (key == "local") {
    return &localImg_;
  }
  if (key == "html") {
    return &htmlImg_;
  }
  if (key == "safari") {
    return &safariImg_;
  }
  if (key == "chrome") {
    return &chromeImg_;
  }
  if (key == "firefox") {
    return &firefoxImg_;
  }
  // Every key not matched above lands on this field, so a new source needs its own field and
  // branch or it would share this picture.
  return &qqImg_;
}

void BookmarkImportView::updateView() {
  DoCallBack(kTrellisCommandBookmarkListWanted);
}

void BookmarkImportView::onBrowserListLoaded(const std::string& browsers) {
  platform::logf("[BookmarkImport]onBrowserListLoaded browsers is %s", browsers.c_str());
  // The old tiles go at once, so a second list replaces the first instead of stacking on it.
  // buttons() returns a copy, so deleting children does not disturb the loop.
  for (BookmarkImportButton* button : buttons()) {
    delete button;
  }
  size_t slot = 0;
  for (const BookmarkSource& source : bookmarkSourcesFor(browsers)) {
    auto* button = new BookmarkImportButton(pos_rects_[slot++], *imageOf(source.key),
                                            QString::fromStdString(source.title), buttonsView_);
    button->setModel(source.key);
    connect(button, &PushButton::clicked, this, [this, button] { onImportButtonClicked(button); });
    // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
    button->show();
  }
  update();
}

std::vector<BookmarkImportButton*> BookmarkImportView::buttons() const {
  const QList<BookmarkImportButton*> children =
      buttonsView_->findChildren<BookmarkImportButton*>(Qt::FindDirectChildrenOnly);
  return {children.begin(), children.end()};
}

void BookmarkImportView::onImportButtonClicked(BookmarkImportButton* button) {
  DoCallBack(kTrellisCommandBookmarkSource, button->model());
  close();
}

void BookmarkImportView::close() {
  // Closes the top-level window, not just this child view.
  window()->close();
}

void BookmarkImportView::paintEvent(QPaintEvent*) {
  ui::Canvas canvas(this);
  canvas.fillRoundedRect(bounds(), kRadius, Qt::white);
  // The line lies between the button area, which ends at 290, and the title row, which starts at
  // 300.
  canvas.fillRect(QRectF(0, 293, bounds().width(), 1), kSeparator);
}

}  // namespace trellis
