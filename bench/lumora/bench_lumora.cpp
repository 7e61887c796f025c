// bench_lumora: the image viewer against its own floor and against a plain viewer.
//   1. Time from a host thread's showWindow call (the main thread waiting in a GLib loop, as a
//      browser's does) to the picture on screen, as another X client sees it (PaintWatcher),
//      against fetching the same bytes from the same server and decoding them at the same size,
//      alone, in the same run (target: at most 1.1 times).
//   2. Peak resident memory paging through BENCH_LUMORA_PICTURES (500) twelve-megapixel JPEGs
//      (target: at most 1.5 GiB), next to feh showing the same pictures from a folder.

#include <glib.h>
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
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/table_row.h"
#include "lumora/host/lumora_controller.h"
#include "lumora/lumora.h"
#include "lumora/model/image_inspector.h"
#include "lumora/model/images_model.h"
#include "lumora/model/picture_fetch.h"
#include "lumora/test_support/test_environment.h"
#include "lumora/widgets/thumbnail_strip.h"
#include "lumora/window/canvas_view.h"
#include "lumora/window/lumora_window_controller.h"
#include "lumora/window/viewer_geometry.h"
#include "paint_watcher.h"
#include "platform/base/main_thread.h"
#include "platform/net/http_fetch.h"
#include "platform/ui/application.h"
#include "tests/support/test_images.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr QSize kPhoto(4000, 3000);
constexpr int kRounds = 9;
constexpr const char* kCookie = "sid=bench";
// JPEG rounding and the picture's gradient under the probe: well below the rounds' difference.
constexpr int kColourTolerance = 8;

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

// The largest a first picture is shown, in pixels: the primary screen's visible area less the
// title bar, as the viewer's window opens there.
QSize shownBox() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize visible = screen->availableGeometry().size();
  return QSizeF(visible.width(), visible.height() - lumora::ViewerGeometry::kTitleBarHeight)
             .toSize() *
         screen->devicePixelRatio();
}

struct Floor {
  double seconds = -1;
  QImage image;
};

// The same request as the viewer's and the picture decoded to fit the same box, nothing else:
// by the reader's own scaling (the floor of the row), or by the viewer's decoding (printed, to show
// what the viewer adds to its own work).
enum class Decoding { kPlain, kViewers };

Floor fetchAndDecode(const std::string& name, Decoding decoding) {
  const auto started = Clock::now();
  platform::net::FetchRequest request;
  request.url = server().url("/img/" + name);
  request.headers["Cookie"] = kCookie;
  const auto answer = platform::net::fetch(request);
  QByteArray bytes = QByteArray::fromStdString(answer.body);
  Floor floor;
  if (decoding == Decoding::kViewers) {
    const auto inspected = lumora::inspectImage(bytes, lumora::kThumbnailBox, shownBox());
    floor.image = inspected ? inspected->prepared : QImage();
  } else {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setScaledSize(reader.size().scaled(shownBox(), Qt::KeepAspectRatio));
    floor.image = reader.read();
  }
  floor.seconds = floor.image.isNull() ? -1 : seconds(Clock::now() - started);
  return floor;
}

// A thread of the host's own that makes the library calls it is given, one at a time.
class HostThread {
 public:
  HostThread() : thread_([this] { run(); }) {}
  ~HostThread() {
    call(nullptr);
    thread_.join();
  }
  // Hands `work` to the thread (null ends it); it runs there at once, the caller does not wait.
  void call(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_ = std::move(work);
    pending_ = true;
    wake_.notify_one();
  }

 private:
  void run() {
    while (true) {
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return pending_; });
        pending_ = false;
        work = std::move(work_);
      }
      if (!work) {
        return;
      }
      work();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<void()> work_;
  bool pending_ = false;
  std::thread thread_;
};

// Runs a GLib main loop on the default context, as the host's UI thread does, until `quit` is
// called from any thread or `timeout_ms` passes.
class HostMainLoop {
 public:
  HostMainLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}
  ~HostMainLoop() { g_main_loop_unref(loop_); }
  void run(int timeout_ms) {
    const guint timeout = g_timeout_add(
        timeout_ms,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    g_main_loop_run(loop_);
    g_source_remove(timeout);
  }
  static void quit(void* self) { g_main_loop_quit(static_cast<HostMainLoop*>(self)->loop_); }

 private:
  GMainLoop* loop_;
};

struct ViewerRound {
  double seconds = -1;
  QSize decoded;  // the size the viewer decoded the picture at
};

// From the host thread's showWindow call until the watcher reads the picture's colour back from
// the middle of the screen, where the viewer's window is centred.
ViewerRound showToPicture(const std::string& name,
                          const QImage& expected,
                          PaintWatcher& watcher,
                          HostThread& host) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QPoint probe = QGuiApplication::primaryScreen()->availableGeometry().center();
  const QRgb colour = expected.pixel(expected.width() / 2, expected.height() / 2) & 0xffffff;
  HostMainLoop loop;
  if (!screen.contains(probe) ||
      !watcher.expect(probe.x(), probe.y(), colour, kColourTolerance, &HostMainLoop::quit, &loop)) {
    std::printf("  the screen shows the picture's colour already\n");
    return {};
  }
  const std::string json = listOf({name});
  Clock::time_point called;
  host.call([&] {
    called = Clock::now();
    showWindow(json.c_str(), 0, kCookie, 0, nullptr);
  });
  loop.run(30000);
  if (!watcher.hasSeen()) {
    return {};
  }
  ViewerRound round;
  round.seconds = seconds(watcher.seenAt() - called);
  lumora::LumoraWindowController* viewer =
      lumora::LumoraController::getInstance().imageViewController();
  round.decoded = viewer ? viewer->canvas()->currentImage().size() : QSize();
  return round;
}

// Closes the viewer and waits until the screen no longer shows its picture, outside any timed
// region: each round opens the viewer on a screen without it.
void closeViewer(PaintWatcher& watcher, QRgb shown) {
  closeWindow();
  const QPoint probe = QGuiApplication::primaryScreen()->availableGeometry().center();
  platform::runMainLoopUntil(
      [&] { return !watcher.shows(probe.x(), probe.y(), shown & 0xffffff, kColourTolerance); },
      5000);
  platform::runMainLoopUntil([] { return false; }, 200);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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
  if (argc == 3 && std::string(argv[1]) == "--page-through") {
    return pageThrough(std::atoi(argv[2]));
  }

  // 1. First picture on screen, after a warm-up round that creates the window machinery once.
  std::unique_ptr<PaintWatcher> watcher = PaintWatcher::open();
  if (!watcher) {
    return 1;
  }
  HostThread host;
  std::vector<double> viewer, floor, own;
  int other_size = 0;
  for (int round = -1; round < kRounds; ++round) {
    // A colour of its own per round, so that no picture left on screen can pass for this one.
    const std::string name = "first" + std::to_string(round + 1) + ".jpg";
    server().add(name,
                 test_support::makeJpeg(kPhoto, QColor(70 + round * 20, 150, 90 + round * 15)));
    const Floor alone = fetchAndDecode(name, Decoding::kPlain);
    const Floor own_alone = fetchAndDecode(name, Decoding::kViewers);
    if (alone.seconds < 0 || own_alone.seconds < 0) {
      std::printf("fetch and decode alone failed\n");
      return 1;
    }
    const ViewerRound shown = showToPicture(name, alone.image, *watcher, host);
    if (shown.seconds < 0) {
      std::printf("the viewer's picture did not reach the screen\n");
      return 1;
    }
    closeViewer(*watcher, alone.image.pixel(alone.image.width() / 2, alone.image.height() / 2));
    if (round < 0) {
      continue;  // the warm-up
    }
    other_size += shown.decoded != alone.image.size() ? 1 : 0;
    if (std::getenv("BENCH_LUMORA_VERBOSE")) {
      std::printf(
          "  round %d: on screen after %.1f ms, fetch and decode alone %.1f ms, the viewer's "
          "way %.1f ms\n",
          round, shown.seconds * 1000, alone.seconds * 1000, own_alone.seconds * 1000);
    }
    floor.push_back(alone.seconds);
    own.push_back(own_alone.seconds);
    viewer.push_back(shown.seconds);
  }
  const double median_viewer = median(viewer);
  const double median_floor = median(floor);
  const double ratio = median_viewer / median_floor;
  std::printf(
      "first picture on screen: %.1f ms; fetch and decode alone: %.1f ms; ratio %.2f "
      "(target <= 1.1; medians of %d rounds)\n",
      median_viewer * 1000, median_floor * 1000, ratio, kRounds);
  std::printf("fetch and the viewer's own decoding alone: %.1f ms; the window adds %.2fx to it\n",
              median(own) * 1000, median_viewer / median(own));
  if (other_size > 0) {
    std::printf("the viewer decoded at another size than the floor in %d rounds\n", other_size);
  }
  bench::printTableRow("liblumora: showWindow to the picture on screen (median)",
                       bench::format("%.1f ms", median_viewer * 1000),
                       bench::format("fetch + decode alone %.1f ms", median_floor * 1000),
                       bench::format("%.2f", ratio), "<= 1.1x", ratio <= 1.1 && other_size == 0);

  // 2. Peak memory paging through the photos, in fresh processes.
  const ChildRun ours = runChild({"/proc/self/exe", "--page-through", std::to_string(count)});
  std::printf("liblumora paging through %d x 12 MP: peak RSS %.0f MiB in %.1f s (target <= 1536)\n",
              count, ours.peak_mib, ours.seconds);
  ChildRun feh;
  QTemporaryDir folder;
  if (access("/usr/bin/feh", X_OK) != 0) {
    std::printf("feh: not installed (./x setup installs it)\n");
  } else if (writeFolder(folder.path(), count)) {
    feh = runChild({"/usr/bin/feh", "--on-last-slide", "quit", "--slideshow-delay", "0.01",
                    "--geometry", "1280x800", folder.path().toStdString()});
    std::printf("feh on the same %d pictures: peak RSS %.0f MiB in %.1f s\n", count, feh.peak_mib,
                feh.seconds);
  }
  bench::printTableRow(
      "liblumora: peak RSS paging " + std::to_string(count) + " x 12 MP",
      bench::format("%.0f MiB", ours.peak_mib),
      feh.peak_mib < 0 ? std::string("feh did not run")
                       : bench::format("feh %.0f MiB", feh.peak_mib),
      feh.peak_mib > 0 ? bench::format("%.2f", ours.peak_mib / feh.peak_mib) : std::string("-"),
      "<= 1536 MiB", ours.peak_mib > 0 && ours.peak_mib <= 1536);
  lumora::LumoraController::getInstance().close();
  return 0;
}
