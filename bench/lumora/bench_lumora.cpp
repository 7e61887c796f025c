// bench_lumora: the image viewer against its own floor and against a plain viewer.
//   1. Time from showWindow to the first picture painted, against fetching and decoding that
//      picture alone in the same run (target: at most 1.1 times).
//   2. Peak resident memory paging through BENCH_LUMORA_PICTURES (500) twelve-megapixel JPEGs
//      (target: at most 1.5 GiB), next to feh showing the same pictures from a folder.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lumora/host/lumora_controller.h"
#include "lumora/model/images_model.h"
#include "lumora/test_support/test_environment.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/window/canvas_view.h"
#include "lumora/window/lumora_window_controller.h"
#include "lumora/window/viewer_geometry.h"
#include "platform/base/main_thread.h"
#include "platform/net/http_fetch.h"
#include "platform/ui/application.h"
#include "platform/ui/screen_geometry.h"
#include "tests/support/test_images.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMiB = 1024.0 * 1024.0;
// 4000 x 3000 is the twelve megapixels named in the printed results; the floor's target size is
// computed from it too.
constexpr QSize kPhoto(4000, 3000);
// An odd count, so the sorted times have a true middle at index 2.
constexpr int kRounds = 5;

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

lumora::test::ImageServer& server() {
  return lumora::test::TestEnvironment::get().server();
}

// Builds the request text for the controller, with server addresses in the order of `names`: one
// name gives {"c_index":0,"pics":[{"o_url":"..."}]}.
std::string listOf(const std::vector<std::string>& names) {
  nlohmann::json pics = nlohmann::json::array();
  for (const std::string& name : names) {
    pics.push_back({{"o_url", server().url("/img/" + name)}});
  }
  return nlohmann::json{{"c_index", 0}, {"pics", pics}}.dump();
}

// Fetching the picture and decoding it at the size the window shows it, nothing else.
double fetchAndDecode(const std::string& name) {
  // The clock covers the request, the copy of the body and the decoding, all run one after another
  // on this thread.
  const auto started = Clock::now();
  platform::net::FetchRequest request;
  request.url = server().url("/img/" + name);
  const auto answer = platform::net::fetch(request);
  QByteArray bytes = QByteArray::fromStdString(answer.body);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QRectF screen =
      ui::fromQtGlobal(QRectF(QGuiApplication::primaryScreen()->availableGeometry()));
  // Set before read(), so the reader delivers the picture at its fitted size rather than at 4000 x
  // 3000. Decoding at full size would make the floor slower and flatter the viewer's ratio.
  reader.setScaledSize(lumora::ViewerGeometry::screenFit(QSizeF(kPhoto), screen).toSize());
  const QImage image = reader.read();
  return image.isNull() ? -1 : seconds(Clock::now() - started);
}

// From the request to the canvas painted with the fetched picture.
double showToFirstPaint(const std::string& name) {
  auto& controller = lumora::LumoraController::getInstance();
  // The viewer of the previous round may still be there; remembering it keeps its loaded picture
  // from being taken for the new one.
  lumora::LumoraWindowController* before = controller.imageViewController();
  const auto started = Clock::now();
  controller.show(listOf({name}), nullptr);
  // Default values mean "not seen yet". The condition below runs repeatedly, and this lets it
  // stamp just the first time each state appears.
  Clock::time_point window_at, loaded_at;
  const bool shown = platform::runMainLoopUntil(
      [&] {
        lumora::LumoraWindowController* viewer = controller.imageViewController();
        if (viewer && viewer != before && window_at == Clock::time_point()) {
          window_at = Clock::now();
        }
        if (viewer && viewer != before && loaded_at == Clock::time_point() &&
            viewer->model().isLoaded(0)) {
          loaded_at = Clock::now();
        }
        // A loaded model alone is not enough: the canvas must hold an image, and the model must
        // mark it as the fetched picture rather than other content.
        return viewer && viewer != before && viewer->model().isLoaded(0) &&
               !viewer->canvas()->currentImage().isNull() &&
               viewer->model().images()[0].image == lumora::ImageContent::kFetched;
      },
      60000);
  if (!shown) {
    return -1;
  }
  if (std::getenv("BENCH_LUMORA_TRACE")) {
    const auto painted_at = Clock::now();
    std::printf("  window built after %.1f ms, picture loaded after %.1f ms, painted %.1f ms\n",
                seconds(window_at - started) * 1000, seconds(loaded_at - started) * 1000,
                seconds(painted_at - started) * 1000);
  }
  const auto before_paint = Clock::now();
  // repaint() draws at once, where update() would just queue the work, so the drawing falls inside
  // the returned time.
  controller.imageViewController()->canvas()->repaint();
  if (std::getenv("BENCH_LUMORA_TRACE")) {
    std::printf("  repaint took %.1f ms\n", seconds(Clock::now() - before_paint) * 1000);
  }
  return seconds(Clock::now() - started);
}

// Peak resident memory of a child program, and its wall time.
struct ChildRun {
  // Negative values mark a run that failed to start or did not exit with 0.
  double peak_mib = -1;
  double seconds = -1;
};

ChildRun runChild(const std::vector<std::string>& argv) {
  const auto started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> args;
    // These pointers refer to the strings in `argv`, which the child has in its own copy of the
    // memory until execv replaces it.
    for (const std::string& arg : argv) {
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached when execv fails. _exit skips the exit handlers and buffered output inherited from
    // the parent, which would otherwise run or be printed twice.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child, so the viewer's peak and the peer's stay apart.
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return {};
  }
  // Linux gives ru_maxrss in KiB: 1572864 becomes 1536 MiB.
  return {usage.ru_maxrss / 1024.0, seconds(Clock::now() - started)};
}

int pictureCount() {
  const char* text = std::getenv("BENCH_LUMORA_PICTURES");
  // Text that is no number, zero or a negative value falls back to 500.
  return text && std::atoi(text) > 0 ? std::atoi(text) : 500;
}

// The child: opens the viewer on `count` photos and shows each of them in turn.
int pageThrough(int count) {
  // One encoded photo is served under all the names, so the viewer sees `count` different
  // addresses while the picture is compressed once.
  const QByteArray photo = test_support::makeJpeg(kPhoto, QColor(30, 110, 170), 85);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    names.push_back("page" + std::to_string(i) + ".jpg");
    server().add(names.back(), photo);
  }
  auto& controller = lumora::LumoraController::getInstance();
  controller.show(listOf(names), nullptr);
  // The window is not assumed to exist when show() returns, so the loop runs until the controller
  // has one.
  if (!platform::runMainLoopUntil([&] { return controller.imageViewController() != nullptr; },
                                  30000)) {
    return 1;
  }
  lumora::LumoraWindowController* viewer = controller.imageViewController();
  for (int i = 0; i < count; ++i) {
    // A page is selected after its picture has loaded, so each repaint has a picture to draw.
    // Returning 1 on a timeout makes runChild report the whole run as failed.
    if (!platform::runMainLoopUntil([&] { return viewer->model().isLoaded(i); }, 60000)) {
      return 1;
    }
    viewer->strip()->setSelectionIndex(static_cast<size_t>(i));
    viewer->canvas()->repaint();
  }
  return 0;
}

// The same photo under `count` names in a folder, for a plain viewer (hard links: one file).
bool writeFolder(const QString& folder, int count) {
  const QString first = folder + "/photo0000.jpg";
  QFile file(first);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(test_support::makeJpeg(kPhoto, QColor(30, 110, 170), 85)) < 0) {
    return false;
  }
  // Closing writes out buffered data, so the file is complete before other names point to it.
  file.close();
  for (int i = 1; i < count; ++i) {
    // Padding to four digits keeps name order and number order alike up to 9999: 7 gives
    // photo0007.jpg.
    const QString name = folder + QString("/photo%1.jpg").arg(i, 4, 10, QChar('0'));
    if (link(first.toLocal8Bit().constData(), name.toLocal8Bit().constData()) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 leaves values the caller has already set. Qt picks its platform plugin when the
  // application object is created, so this must come before ensureApplication().
  setenv("TRELLIS_LOG", "stderr", 0);
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  platform::markMainThread();
  if (!ui::ensureApplication()) {
    std::printf("bench_lumora: no display\n");
    return 1;
  }
  lumora::test::TestEnvironment::get();  // the picture server and its settings, first
  lumora::LumoraController::getInstance().setResourceBundlePath(LUMORA_BUNDLE);
  const int count = pictureCount();
  // The child started by runChild enters here, after the same setup, because pageThrough needs the
  // application and a picture server of its own.
  if (argc == 3 && std::string(argv[1]) == "--page-through") {
    return pageThrough(std::atoi(argv[2]));
  }

  // 1. First paint, after a warm-up round that creates the window machinery once.
  server().add("warm.jpg", test_support::makeJpeg(kPhoto));
  showToFirstPaint("warm.jpg");
  std::vector<double> viewer, floor;
  for (int round = 0; round < kRounds; ++round) {
    const std::string name = "first" + std::to_string(round) + ".jpg";
    // A new name and colour per round keep a round from being answered with an earlier round's
    // picture. The red part runs from 40 to 160.
    server().add(name, test_support::makeJpeg(kPhoto, QColor(40 + round * 30, 120, 200)));
    // Floor and viewer use the same picture within a round, so both times cover equal bytes.
    floor.push_back(fetchAndDecode(name));
    viewer.push_back(showToFirstPaint(name));
  }
  std::sort(viewer.begin(), viewer.end());
  std::sort(floor.begin(), floor.end());
  const double median_viewer = viewer[kRounds / 2];
  const double median_floor = floor[kRounds / 2];
  std::printf(
      "first picture painted: %.1f ms; fetch and decode alone: %.1f ms; ratio %.2f "
      "(target <= 1.1)\n",
      median_viewer * 1000, median_floor * 1000, median_viewer / median_floor);

  // 2. Peak memory paging through the photos, in fresh processes.
  const ChildRun ours = runChild({"/proc/self/exe", "--page-through", std::to_string(count)});
  std::printf("liblumora paging through %d x 12 MP: peak RSS %.0f MiB in %.1f s (target <= 1536)\n",
              count, ours.peak_mib, ours.seconds);
  // The folder is deleted when this object goes out of scope, so it has to outlive the peer's run.
  QTemporaryDir folder;
  if (access("/usr/bin/feh", X_OK) != 0) {
    std::printf("feh: not installed (./x setup installs it)\n");
  } else if (writeFolder(folder.path(), count)) {
    // Without the quit option the slideshow would start over after the last picture and the wait
    // in runChild would not end.
    const ChildRun feh = runChild({"/usr/bin/feh", "--on-last-slide", "quit", "--slideshow-delay",
                                   "0.01", "--geometry", "1280x800", folder.path().toStdString()});
    std::printf("feh on the same %d pictures: peak RSS %.0f MiB in %.1f s\n", count, feh.peak_mib,
                feh.seconds);
  }
  lumora::LumoraController::getInstance().close();
  return 0;
}
