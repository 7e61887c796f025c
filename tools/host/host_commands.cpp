// Commands of the host itself.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <string>
#include <thread>

#include "tools/host/library_commands.h"
#include "tools/host/main_loop.h"
#include "tools/host/output.h"

namespace {

// All visible top-level windows of the process, composed at their screen positions on grey.
bool screenshot(const QString& path, int* window_count) {
  QList<QWidget*> windows;
  QRect bounds;
  if (QApplication::instance()) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->isVisible()) {
        windows.append(widget);
        bounds |= widget->geometry();
      }
    }
  }
  *window_count = static_cast<int>(windows.size());
  // With no visible window the bounds are empty, and an image of that size could not be saved, so
  // a small grey one stands in.
  if (windows.isEmpty()) {
    bounds = QRect(0, 0, 16, 16);
  }
  QImage canvas(bounds.size(), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(QColor(128, 128, 128));
  QPainter painter(&canvas);
  for (QWidget* widget : windows) {
    // Screen positions become canvas positions: with bounds starting at (100, 50), a window at
    // (300, 80) is drawn at (200, 30).
    painter.drawPixmap(widget->geometry().topLeft() - bounds.topLeft(), widget->grab());
  }
  painter.end();
  return canvas.save(path, "PNG");
}

}  // namespace

void addHostCommands(CommandTable& table) {
  table.add("sleep", 1, "MS", [](const Args& a) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoll(a[0])));
  });
  table.add("screenshot", 1, "FILE", [](const Args& a) {
    bool saved = false;
    int count = 0;
    // Widgets belong to the main loop's thread. The references stay valid because this waits for
    // the work to end before saved and count are read.
    main_loop::runAndWait([&] { saved = screenshot(QString::fromStdString(a[0]), &count); });
    output::printResult("host", "screenshot",
                        {{"file", a[0]}, {"saved", saved}, {"windows", count}});
  });
  // Drives a stand-in of tools/peers through its command pipe, e.g.
  // peer /tmp/msgbox-peer.commands 'send makeMsgBoxWindowFront'.
  table.add("peer", 2, "COMMAND_PIPE 'PEER_COMMAND'", [](const Args& a) {
    // O_NONBLOCK makes the open fail at once when nothing reads the pipe, instead of waiting for a
    // reader. A short write also counts as not sent.
    const int fd = open(a[0].c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    const std::string line = a[1] + "\n";
    const bool sent =
        fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (fd >= 0) {
      close(fd);
    }
    output::printResult("host", "peer", {{"pipe", a[0]}, {"command", a[1]}, {"sent", sent}});
  });
  // The table is held by reference and read when help runs, so commands added later are listed
  // too.
  table.add("help", 0, "",
            [&table](const Args&) { output::printResult("host", "help", table.help()); });
}
