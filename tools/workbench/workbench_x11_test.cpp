// The workbench driven as a person drives it, with xdotool on the real X server: pick a window
// type and a sample, send it, see the library's window on the screen and its callback in the log.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/test_program.h"

namespace {

bool waitUntil(const std::function<bool()>& done, int timeout_ms = 15000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) {
      return true;
    }
    QGuiApplication::processEvents();
    QThread::msleep(100);
  }
  return done();
}

QString xdotool(const QStringList& arguments) {
  std::vector<std::string> args;
  for (const QString& argument : arguments) {
    args.push_back(argument.toStdString());
  }
  test_support::ChildProcess process("xdotool", args);
  process.waitForExit(std::chrono::seconds(10));
  // Until the end of its output, which the reader thread may not have reached yet.
  process.waitForLine([](const std::string&) { return false; }, std::chrono::seconds(2));
  QStringList lines;
  for (const std::string& line : process.lines()) {
    lines << QString::fromStdString(line);
  }
  return lines.join('\n').trimmed();
}

// The first window whose title is exactly `title`.
std::optional<QString> windowNamed(const QString& title) {
  const QString ids = xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
  if (ids.isEmpty()) {
    return std::nullopt;
  }
  return ids.split('\n').first();
}

QRect geometryOf(const QString& window) {
  QRect rect;
  for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
    const QString value = line.section('=', 1);
    if (line.startsWith("X="))
      rect.moveLeft(value.toInt());
    if (line.startsWith("Y="))
      rect.moveTop(value.toInt());
    if (line.startsWith("WIDTH="))
      rect.setWidth(value.toInt());
    if (line.startsWith("HEIGHT="))
      rect.setHeight(value.toInt());
  }
  return rect;
}

QImage screen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

// Share of the pixels in `area` that differ clearly between two shots of the screen.
double changedShare(const QImage& before, const QImage& after, const QRect& area) {
  int changed = 0;
  int total = 0;
  for (int y = area.top(); y <= area.bottom(); y += 2) {
    for (int x = area.left(); x <= area.right(); x += 2) {
      const QRgb a = before.pixel(x, y);
      const QRgb b = after.pixel(x, y);
      const int delta = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                        std::abs(qBlue(a) - qBlue(b));
      changed += delta > 48 ? 1 : 0;
      ++total;
    }
  }
  return total ? static_cast<double>(changed) / total : 0;
}

class WorkbenchX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    log_file_ = dir_.filePath("workbench.log");
    // On the real display, whatever platform the test binary itself runs on.
    workbench_ = std::make_unique<test_support::TestProgram>(
        TRELLIS_WORKBENCH_PROGRAM,
        std::vector<std::string>{"--libdir", TRELLIS_BUILD_DIR, "--log-file",
                                 log_file_.toStdString()},
        std::vector<std::string>{"QT_QPA_PLATFORM=xcb"},
        dir_.filePath("workbench.out").toStdString());
    ASSERT_TRUE(workbench_->started());
  }

  void TearDown() override {
    workbench_->kill(SIGTERM);
    waitUntil([&] { return !workbench_->running(); }, 5000);
    workbench_.reset();  // killed if it has not ended by now
  }

  QString log() const {
    QFile file(log_file_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QTemporaryDir dir_;
  QString log_file_;
  std::unique_ptr<test_support::TestProgram> workbench_;
};

TEST_F(WorkbenchX11Test, ASampleSentFromTheWindowsPageOpensItsWindowAndItsCallbackIsLogged) {
  std::optional<QString> workbench;
  ASSERT_TRUE(waitUntil([&] { return (workbench = windowNamed("Trellis Workbench")).has_value(); }))
      << "no workbench window";
  xdotool({"windowactivate", "--sync", *workbench});

  // The target list has the focus: typing the code picks the window type; the sample list is
  // next in the focus chain, and the second sample of type 16 is the update window.
  xdotool({"type", "--delay", "50", "16"});
  QThread::msleep(300);
  xdotool({"key", "Tab", "Down"});
  QThread::msleep(300);
  const QImage before = screen();
  xdotool({"key", "ctrl+Return"});

  std::optional<QString> update;
  ASSERT_TRUE(waitUntil([&] { return (update = windowNamed("在线更新")).has_value(); }))
      << "no update window; the workbench logged:\n"
      << log().toStdString();
  const QRect area = geometryOf(*update);
  EXPECT_GT(area.width(), 300);
  EXPECT_GT(area.height(), 200);

  // Loosely: most of the window's area looks different from what the screen showed before.
  QImage after;
  EXPECT_TRUE(waitUntil([&] {
    after = screen();
    return changedShare(before, after, area.intersected(after.rect())) > 0.3;
  })) << "the update window's area hardly changed";
  after.copy(area).save(QDir(TRELLIS_BUILD_DIR).filePath("workbench_update_window.png"));

  // The update window asks the host for the version information's address: command 32, "1",
  // answered with the user data of the request (its window type).
  EXPECT_TRUE(waitUntil([&] {
    return log().contains("[callback] trellis command=32 data=1 user_data=16");
  })) << log().toStdString();
  EXPECT_TRUE(log().contains("[library log] Dorv:[Trellis] showWindow window_type is 16"))
      << log().toStdString();
}

}  // namespace
