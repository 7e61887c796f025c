// gesture_peer: stands in for the browser (or any other application) in the gesture agent's
// end-to-end tests. Registered under an identifier by a desktop entry whose Exec starts it, it
// shows one 400 x 400 window per --window title, side by side from --left, and logs the events
// they receive:
//   gesture_peer --log FILE [--left X] --window TITLE [--window TITLE...]

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <memory>
#include <vector>

#include "tools/peers/gesture_peer/event_log.h"
#include "tools/peers/gesture_peer/event_logging_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption log_option("log", "Write the events to FILE.", "FILE");
  const QCommandLineOption window_option("window", "Open a window titled TITLE.", "TITLE");
  const QCommandLineOption left_option("left", "Left edge X of the first window.", "X", "100");
  parser.addOption(log_option);
  parser.addOption(left_option);
  parser.addOption(window_option);
  parser.process(app);

  EventLog log(parser.value(log_option));
  QStringList titles = parser.values(window_option);
  if (titles.isEmpty()) {
    titles << "gesture peer";
  }
  log.write(QString("ready %1").arg(QCoreApplication::applicationPid()));
  std::vector<std::unique_ptr<EventLoggingWindow>> windows;
  int x = parser.value(left_option).toInt();
  for (const QString& title : titles) {
    auto window = std::make_unique<EventLoggingWindow>(title, log);
    window->setGeometry(x, 150, 400, 400);
    window->show();
    x += 500;
    windows.push_back(std::move(window));
  }
  return QApplication::exec();
}
