/*
 * Runs through the catalog's requests and photographs what each one brings up. The steps are built
 * first as closures; then showNext() sends one and capture() grabs the result, each scheduling the
 * other with a timer. Control returns to the event loop in between, which is what lets windows
 * appear, paint and close. When the steps run out, the workbench itself and the contact sheet are
 * saved and the callback gets the count.
 */
#include "tools/workbench/window_tour.h"

#include "tools/workbench/workbench_window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>

namespace workbench {
namespace {

// Long enough for a window's show animation and its first paint.
constexpr int kSettleMs = 1200;

// The library's visible top-level windows, composed at their screen positions.
QImage grabLibraryWindows(const QWidget* workbench, QList<QWidget*>* shown) {
  QRect bounds;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget != workbench && widget->window() != workbench &&
        !widget->inherits("QMenu") && !widget->inherits("QTipLabel")) {
      shown->append(widget);
      bounds |= widget->geometry();
    }
  }
  // A null image is how capture() learns that the request showed nothing.
  if (shown->isEmpty()) {
    return {};
  }
  QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  for (QWidget* widget : *shown) {
    // Positions are shifted by the corner of the common bounds: with windows at (100, 50) and
    // (300, 200), they are drawn at (0, 0) and (200, 150).
    painter.drawPixmap(widget->geometry().topLeft() - bounds.topLeft(), widget->grab());
  }
  return image;
}

// "window-16-version": a name for the file system, whatever the row's name holds.
QString fileName(const QString& kind, int code, const std::string& name) {
  // The code is padded to two digits and each run of other characters becomes one underscore:
  // message 4 named "zoom 125%" gives "message-04-zoom_125_".
  return QStringLiteral("%1-%2-%3")
      .arg(kind)
      .arg(code, 2, 10, QChar('0'))
      .arg(QString::fromStdString(name).replace(QRegularExpression("[^A-Za-z0-9]+"), "_"));
}

}  // namespace

// The closures refer to the catalog's own targets and samples and to `calls`, so both must outlive
// the steps and the catalog must not be parsed again meanwhile.
std::vector<TourStep> tourOf(const SampleCatalog& catalog,
                             LibraryCalls& calls,
                             const std::string& service) {
  std::vector<TourStep> steps;
  for (const Target& target : catalog.windows().targets) {
    if (target.samples.empty()) {
      continue;
    }
    const Sample& sample = target.samples.front();
    steps.push_back({"windows",
                     QString::number(target.code) + " " + QString::fromStdString(target.name),
                     fileName("window", target.code, target.name), [&calls, &target, &sample] {
                       calls.showWindow(target.code, sample.fields.at(0), sample.fields.at(1));
                     }});
  }
  for (const Target& target : catalog.messages().targets) {
    // Messages get a step for each sample, while a window type gets one for its first sample only.
    for (const Sample& sample : target.samples) {
      steps.push_back({"host messages",
                       QString::number(target.code) + " " + QString::fromStdString(sample.name),
                       fileName("message", target.code, target.name + " " + sample.name),
                       [&calls, &target, &sample] {
                         calls.receiveBrowserMsg(target.code, sample.fields.at(0));
                       }});
    }
  }
  for (const Sample& sample : catalog.notifications().targets.at(0).samples) {
    steps.push_back({"notifications", QString::fromStdString(sample.name),
                     fileName("notification", 0, sample.name),
                     [&calls, &sample] { calls.vokkoNotification(sample.fields.at(0)); }});
  }
  for (const Sample& sample : catalog.viewer().targets.at(0).samples) {
    // This text is made here and not kept in the catalog, so the closure below copies it.
    const std::string images = WorkbenchWindow::withService(sample.fields.at(0), service);
    steps.push_back({"image viewer", QString::fromStdString(sample.name),
                     fileName("viewer", 0, sample.name),
                     [&calls, images] { calls.showViewer(images, ""); }});
  }
  return steps;
}

WindowTour::WindowTour(std::vector<TourStep> steps,
                       QWidget* workbench,
                       QDir output,
                       std::function<void(const QString&)> report)
    : steps_(std::move(steps)),
      workbench_(workbench),
      output_(std::move(output)),
      report_(std::move(report)) {}

void WindowTour::start(std::function<void(int saved)> done) {
  done_ = std::move(done);
  // Creates the output folder itself, with any missing parents, since saving an image does not.
  output_.mkpath(".");
  QTimer::singleShot(kSettleMs, this, &WindowTour::showNext);
}

void WindowTour::showNext() {
  if (next_ >= steps_.size()) {
    const QString workbench_file = output_.filePath("workbench.png");
    workbench_->grab().save(workbench_file);
    report_("tour: the workbench: " + workbench_file);
    const QString sheet_file = output_.filePath("contact_sheet.png");
    sheet_.compose().save(sheet_file);
    report_("tour: contact sheet: " + sheet_file);
    done_(saved_);
    return;
  }
  steps_[next_].send();
  QTimer::singleShot(kSettleMs, this, &WindowTour::capture);
}

void WindowTour::capture() {
  // The index moves on here, after the send, so showNext() finds the following step or the end.
  const TourStep& step = steps_[next_++];
  QList<QWidget*> shown;
  const QImage image = grabLibraryWindows(workbench_, &shown);
  const QString what = "tour: " + step.row + " " + step.label + ": ";
  if (image.isNull()) {
    report_(what + "nothing shown");
  } else {
    const QString file = output_.filePath(step.file + ".png");
    image.save(file);
    // A row starts with its first picture, so a group in which nothing appeared leaves no empty
    // row on the sheet.
    if (step.row != row_) {
      sheet_.beginRow(row_ = step.row);
    }
    sheet_.add(step.label, image);
    ++saved_;
    report_(what + file);
  }
  // Windows left open would appear in the next step's picture as well.
  for (QWidget* widget : shown) {
    widget->close();
  }
  // Closing gets half the settling time, so a step takes about 1200 + 600 = 1800 ms, even when it
  // showed nothing.
  QTimer::singleShot(kSettleMs / 2, this, &WindowTour::showNext);
}

}  // namespace workbench
