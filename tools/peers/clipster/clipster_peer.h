#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <string>

#include "platform/base/json_reader.h"

class QSocketNotifier;

namespace platform {
class NamedConnection;
class SessionBusNameWatcher;
}  // namespace platform

// The capture tool's side of the protocol: answers the library's calls, takes screenshots into
// a folder and reports their paths, and sends any of its own calls on a command from standard
// input. Every call it receives and every command it runs is one JSON line on standard output.
class ClipsterPeer : public QObject {
  Q_OBJECT

 public:
  ClipsterPeer(QString output_folder, QRect area);
  ~ClipsterPeer() override;

  // Claims the tool's identifier and publishes its connection; false when either is taken.
  bool start();

 private:
  void report(const platform::Json& line);
  void beginCaptureImage(const platform::Json& dictionary);
  // Commands: "requestInitCaptureInfo true|false", "failToResignHotKey", "openAdvancedSetting",
  // "finishCaptureImage PATH", "quit".
  void runCommand(const std::string& line);
  void readCommands();
  // Asks the library for the settings, as the tool does whenever the library's connection is
  // (again) there.
  void requestSettings();

  QString output_folder_;
  QRect area_;
  int captures_ = 0;
  std::string pending_input_;
  std::unique_ptr<platform::NamedConnection> connection_;
  std::unique_ptr<platform::SessionBusNameWatcher> library_watcher_;
  QSocketNotifier* input_;
};
