// Shows a sample dialog the way every popup is shown (controller, window, content view, look)
// and saves what it draws as a PNG: popup-snapshot OUTPUT.png [WIDTH HEIGHT RADIUS]

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/main_thread.h"
#include "platform/ui/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/system_font.h"
#include "trellis/ui/base_view.h"
#include "trellis/ui/base_window.h"
#include "trellis/ui/base_wnd_controller.h"

namespace {

// Content with a title and a blue gradient bar, drawn with the bottom-left painting helpers.
class SampleView : public trellis::BaseView {
 public:
  using BaseView::BaseView;

 protected:
  // QWidget:
  void paintEvent(QPaintEvent*) override {
    ui::Canvas canvas(this);
    // The y axis runs upwards here, so height - 60 is the lower edge of a title strip at the top:
    // in a view 328 high it spans 268 to 328.
    const QRectF b = bounds();
    canvas.drawText(QStringLiteral("示例弹窗"), QRectF(0, b.height() - 60, b.width(), 60),
                    ui::systemFont(16), QColor(79, 79, 79), Qt::AlignCenter);
    // Lies half a unit below the title strip, at 267.5 for a height of 328. The half coordinate
    // centres a one-pixel stroke on a pixel row.
    canvas.strokeLine(QPointF(0, b.height() - 60.5), QPointF(b.width(), b.height() - 60.5),
                      QColor(229, 229, 229));
    // In a view 540 wide the bar runs from x 400 to 520, which leaves 20 at the right edge.
    canvas.fillRoundedRectWithHorizontalGradient(QRectF(b.width() - 140, 24, 120, 40), 4,
                                                 QColor(45, 151, 249), QColor(71, 179, 251));
    // Uses the bar's rectangle again to centre the label on it, and comes after the fill so as not
    // to be painted over.
    canvas.drawText(QStringLiteral("下载"), QRectF(b.width() - 140, 24, 120, 40),
                    ui::systemFont(14), Qt::white, Qt::AlignCenter);
  }
};

class SampleWindow : public trellis::BaseWindow {
 public:
  using BaseWindow::BaseWindow;

 protected:
  // Takes just the size of the content rectangle and places the view at the origin.
  std::unique_ptr<trellis::BaseView> getContentView(const QRectF& content_rect) override {
    return trellis::BaseView::create<SampleView>(QRectF(QPointF(), content_rect.size()));
  }
};

class SampleController : public trellis::BaseWndController {
 protected:
  SampleController(QSizeF size, double radius) : size_(size), radius_value_(radius) {}

  void initWindow() override {
    // A window that is already set is kept, so a repeated call does not replace it.
    if (window()) {
      return;
    }
    setWindow(trellis::BaseWindow::create<SampleWindow>(QRectF(QPointF(), size_)));
    setLocation(0);
    setRadius(radius_value_);
  }

 private:
  QSizeF size_;
  double radius_value_;
};

}  // namespace

int main(int argc, char** argv) {
  // Either the output path alone or all four arguments: a size without a radius is refused with
  // status 2.
  if (argc != 2 && argc != 5) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [WIDTH HEIGHT RADIUS]\n", argv[0]);
    return 2;
  }
  // The last argument 0 keeps a platform already chosen in the environment. This has to come
  // before the application is created, since Qt reads the variable then.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  platform::markMainThread();
  if (!ui::ensureApplication()) {
    std::fprintf(stderr, "no GUI platform\n");
    return 1;
  }
  const QSizeF size = argc == 5 ? QSizeF(std::atof(argv[2]), std::atof(argv[3])) : QSizeF(540, 328);
  const double radius = argc == 5 ? std::atof(argv[4]) : 10.0;
  auto controller = trellis::BaseWndController::create<SampleController>(size, radius);
  controller->show(nullptr, "{}", nullptr, nullptr);
  // Lets the loop run until the window reports itself visible or the limit is reached, so that the
  // grab does not come straight after the request to show.
  platform::runMainLoopUntil([&] { return controller->window()->isVisible(); }, 5000);
  // grab() has the widget paint itself into a pixmap, so no real screen is needed.
  const QImage image = controller->window()->grab().toImage();
  // The image format follows from the file name's suffix, so an unknown suffix fails here just as
  // an unwritable path does.
  if (!image.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  // Allows a check without opening the picture. With a radius of 10 the pixel at (0, 0) lies
  // outside the arc, so its alpha tells whether the corner was cut out.
  std::printf("%s: %dx%d, corner alpha %d, centre (%d, %d, %d)\n", argv[1], image.width(),
              image.height(), image.pixelColor(0, 0).alpha(),
              image.pixelColor(image.width() / 2, image.height() / 2).red(),
              image.pixelColor(image.width() / 2, image.height() / 2).green(),
              image.pixelColor(image.width() / 2, image.height() / 2).blue());
  return 0;
}
