#include "tools/workbench/window_tour.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cstdio>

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
  if (shown->isEmpty()) {
    return {};
  }
  QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  for (QWidget* widget : *shown) {
    painter.drawPixmap(widget->geometry().topLeft() - bounds.topLeft(), widget->grab());
  }
  return image;
}

}  // namespace

WindowTour::WindowTour(const RequestTable& windows,
                       LibraryCalls& calls,
                       QWidget* workbench,
                       QDir output)
    : windows_(windows), calls_(calls), workbench_(workbench), output_(std::move(output)) {
  sheet_.beginRow("windows");
}

void WindowTour::start(std::function<void(int saved)> done) {
  done_ = std::move(done);
  output_.mkpath(".");
  QTimer::singleShot(kSettleMs, this, &WindowTour::showNext);
}

void WindowTour::showNext() {
  if (next_ >= windows_.targets.size()) {
    const QString workbench_file = output_.filePath("workbench.png");
    workbench_->grab().save(workbench_file);
    std::printf("tour: the workbench: %s\n", workbench_file.toUtf8().constData());
    const QString sheet_file = output_.filePath("contact_sheet.png");
    sheet_.compose().save(sheet_file);
    std::printf("tour: contact sheet: %s\n", sheet_file.toUtf8().constData());
    std::fflush(stdout);
    done_(saved_);
    return;
  }
  const Target& target = windows_.targets[next_];
  if (!target.samples.empty()) {
    const Sample& sample = target.samples.front();
    calls_.showWindow(target.code, sample.fields.at(0), sample.fields.at(1));
  }
  QTimer::singleShot(kSettleMs, this, &WindowTour::capture);
}

void WindowTour::capture() {
  const Target& target = windows_.targets[next_++];
  const QString name = QStringLiteral("window-%1-%2")
                           .arg(target.code, 2, 10, QChar('0'))
                           .arg(QString::fromStdString(target.name).replace(' ', '_'));
  QList<QWidget*> shown;
  const QImage image = grabLibraryWindows(workbench_, &shown);
  if (image.isNull()) {
    std::printf("tour: window type %d (%s): nothing shown\n", target.code, target.name.c_str());
  } else {
    const QString file = output_.filePath(name + ".png");
    image.save(file);
    sheet_.add(QString::number(target.code) + " " + QString::fromStdString(target.name), image);
    ++saved_;
    std::printf("tour: window type %d (%s): %s\n", target.code, target.name.c_str(),
                file.toUtf8().constData());
  }
  std::fflush(stdout);
  for (QWidget* widget : shown) {
    widget->close();
  }
  QTimer::singleShot(kSettleMs / 2, this, &WindowTour::showNext);
}

}  // namespace workbench
