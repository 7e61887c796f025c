/*
 * Stands in for the capture program on the session bus and reports what happens as JSON lines on
 * standard output. Once start() has taken its names, it asks the library for settings whenever the
 * library's name appears. Calls from the library are logged, and beginCaptureImage also grabs the
 * screen, saves a PNG and sends back its path. Lines on standard input make it send the same kinds
 * of calls by hand.
 */
#include "clipster_peer.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>

#include <cstdio>

#include "platform/ipc/named_connection.h"
#include "platform/ipc/session_bus_names.h"

namespace {

constexpr char kIdentifier[] = "pelto.zelk.com.Clipster";
// The name this program registers; the next one is the library's, to which its calls go.
constexpr char kConnectionName[] = "Clipster.zelk.Chanel";
constexpr char kLibraryConnectionName[] = "VaziVuveroz.Chanel";

}  // namespace

ClipsterPeer::ClipsterPeer(QString output_folder, QRect area)
    : output_folder_(std::move(output_folder)),
      area_(area),
      input_(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this)) {
  connect(input_, &QSocketNotifier::activated, this, &ClipsterPeer::readCommands);
  auto logged = [this](const char* name) {
    // Keeps the bare pointer to the name, so logged() must be given text that outlives the
    // handler, such as the literals below.
    return [this, name](const platform::Json& dictionary) {
      report({{"call", name}, {"dictionary", dictionary}});
    };
  };
  connection_ = std::make_unique<platform::NamedConnection>(
      std::map<std::string, platform::NamedConnection::Method>{
          {"requestInitCaptureInfoAck", logged("requestInitCaptureInfoAck")},
          {"cleanHotCapture", logged("cleanHotCapture")},
          {"beginCaptureImage",
           [this, logged](const platform::Json& dictionary) {
             // Logged first, so the call's line comes before the line with the capture's outcome.
             logged("beginCaptureImage")(dictionary);
             beginCaptureImage(dictionary);
           }},
      });
}

ClipsterPeer::~ClipsterPeer() = default;

bool ClipsterPeer::start() {
  // If the connection name can't be registered, the identifier is not claimed and no ready line
  // appears.
  if (!connection_->registerName(kConnectionName) ||
      !platform::SessionBusNames::claim(kIdentifier)) {
    return false;
  }
  report({{"event", "ready"}, {"pid", getpid()}});
  // The watcher is set up before the check for a present owner, so a library that starts in
  // between is not missed.
  library_watcher_ = std::make_unique<platform::SessionBusNameWatcher>(
      kLibraryConnectionName, [this] { requestSettings(); }, nullptr);
  if (platform::SessionBusNames::hasOwner(kLibraryConnectionName)) {
    requestSettings();
  }
  return true;
}

void ClipsterPeer::requestSettings() {
  platform::NamedConnection::callRootObject(kLibraryConnectionName, "requestInitCaptureInfo",
                                            {{"isOnlyInit", true}});
}

void ClipsterPeer::report(const platform::Json& line) {
  std::printf("%s\n", line.dump().c_str());
  std::fflush(stdout);
}

void ClipsterPeer::beginCaptureImage(const platform::Json& dictionary) {
  // Stays false if the dictionary has no such key, and the whole screen is then grabbed.
  bool is_area = false;
  platform::JsonReader(dictionary).readBool("kIsAreaCapture", is_area);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    report({{"event", "capture failed"}, {"reason", "no screen"}});
    return;
  }
  // Window id 0 means the screen itself.
  const QPixmap shot =
      is_area ? screen->grabWindow(0, area_.x(), area_.y(), area_.width(), area_.height())
              : screen->grabWindow(0);
  // The number goes up before saving, so a failed save still uses one up and leaves a gap in the
  // file names.
  const QString path = QStringLiteral("%1/clipster-%2.png").arg(output_folder_).arg(++captures_);
  if (shot.isNull() || !shot.save(path, "PNG")) {
    report({{"event", "capture failed"}, {"reason", "not saved"}});
    return;
  }
  report({{"event", "captured"}, {"path", path.toStdString()}});
  platform::NamedConnection::callRootObject(kLibraryConnectionName, "finishCaptureImage",
                                            {{"imagePath", path.toStdString()}});
}

void ClipsterPeer::readCommands() {
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n <= 0) {
    // A closed input stays readable, so the notifier would otherwise fire again and again.
    input_->setEnabled(false);  // input closed: the tool goes on until it is ended
    return;
  }
  // A read may end mid-line: "qu" waits here until "it" and a newline complete the command.
  pending_input_.append(buffer, static_cast<size_t>(n));
  for (size_t end = pending_input_.find('\n'); end != std::string::npos;
       end = pending_input_.find('\n')) {
    const std::string line = pending_input_.substr(0, end);
    pending_input_.erase(0, end + 1);
    runCommand(line);
  }
}

void ClipsterPeer::runCommand(const std::string& line) {
  const size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  // Only the first space splits, so a path with spaces stays whole.
  const std::string argument = space == std::string::npos ? "" : line.substr(space + 1);
  report({{"command", command}, {"argument", argument}});
  if (command == "requestInitCaptureInfo") {
    // Any argument but exactly "true", a missing one included, sends false.
    platform::NamedConnection::callRootObject(kLibraryConnectionName, command,
                                              {{"isOnlyInit", argument == "true"}});
  } else if (command == "failToResignHotKey" || command == "openAdvancedSetting") {
    platform::NamedConnection::callRootObject(kLibraryConnectionName, command);
  } else if (command == "finishCaptureImage") {
    // Sends the given path as it is, without taking a capture.
    platform::NamedConnection::callRootObject(kLibraryConnectionName, command,
                                              {{"imagePath", argument}});
  } else if (command == "quit") {
    QCoreApplication::quit();
  }
}
