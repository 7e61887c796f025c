// The screen-capture tool's calls as the library's capture controller receives them, over the
// session bus (./x fuzz gives each target a private one). The harness owns the tool's name and
// its connection, so the controller takes it for the running tool. The first byte chooses the
// method, the rest builds its argument: a dictionary whose members are any D-Bus value, or any
// other value. Each call does what its dictionary asks and nothing else: a text "imagePath"
// reaches the host, "isOnlyInit" decides between sending the settings and starting a capture,
// a hot-key conflict is counted, an argument that is not a dictionary does nothing.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/dbus_value_builder.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/json_reader.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/named_connection.h"
#include "platform/ipc/session_bus_names.h"
#include "platform/ui/application.h"
#include "trellis/bridges/capture_controller.h"

namespace {

constexpr int kWaitMs = 5000;
const char* const kMethods[] = {"finishCaptureImage", "requestInitCaptureInfo",
                                "failToResignHotKey", "openAdvancedSetting", "noSuchMethod"};

struct ToolCall {
  std::string method;
  platform::Json dictionary;
  bool operator==(const ToolCall&) const = default;
};

std::vector<ToolCall> tool_calls;
std::vector<std::string> captured_paths;

int hostCallback(int32_t command, const char* data, int32_t length, void*) {
  fuzz::check(command == kTrellisCommandCaptureImage);
  captured_paths.emplace_back(data, static_cast<size_t>(length));
  return 0;
}

platform::NamedConnection::Method recorder(const char* method) {
  return [method](const platform::Json& dictionary) { tool_calls.push_back({method, dictionary}); };
}

// The controller started against the harness's tool, once for the whole run.
struct Fixture {
  Fixture()
      : tool({{"requestInitCaptureInfoAck", recorder("requestInitCaptureInfoAck")},
              {"beginCaptureImage", recorder("beginCaptureImage")},
              {"cleanHotCapture", recorder("cleanHotCapture")}}) {
    platform::markMainThread();
    fuzz::check(ui::ensureApplication());
    fuzz::check(platform::SessionBusNames::claim(trellis::CaptureController::kToolIdentifier));
    fuzz::check(tool.registerName(trellis::CaptureController::kClientName));
    controller = std::make_unique<trellis::CaptureController>();
    controller->initCapture(&hostCallback);
    fuzz::check(platform::runMainLoopUntil(
        [] { return platform::SessionBusNames::hasOwner(trellis::CaptureController::kServerName); },
        kWaitMs));
    settings = controller->settings();
  }

  platform::NamedConnection tool;
  std::unique_ptr<trellis::CaptureController> controller;
  platform::Json settings;
};

void call(const char* method, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(
      QString::fromLatin1(trellis::CaptureController::kServerName), QStringLiteral("/"),
      QStringLiteral("org.trellis.NamedConnection"), QString::fromLatin1(method));
  message.setArguments(arguments);
  fuzz::check(QDBusConnection::sessionBus().send(message));
}

// How the controller reads a flag of a dictionary: a boolean, or a number other than 0.
bool flag(const platform::Json& dictionary, const char* key) {
  bool value = false;
  platform::JsonReader(dictionary).readBool(key, value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  fuzz::FuzzBytes bytes(data, size);
  const char* method = kMethods[bytes.next() % std::size(kMethods)];

  // The argument: mostly a dictionary of the keys the controller reads, else any value.
  QVariantList arguments;
  platform::Json dictionary;
  if (const uint8_t form = bytes.next() % 8; form < 6) {
    QVariantMap map;
    dictionary = platform::Json::object();
    for (int n = bytes.next() % 4; n > 0; --n) {
      const uint8_t pick = bytes.next() % 3;
      const QString key = pick == 0   ? QStringLiteral("imagePath")
                          : pick == 1 ? QStringLiteral("isOnlyInit")
                                      : bytes.text();
      fuzz::Built member = fuzz::buildDBusValue(bytes, 1);
      map.insert(key, member.value);
      dictionary[key.toStdString()] = member.expected;
    }
    arguments << map;
  } else if (form == 6) {
    fuzz::Built value = fuzz::buildDBusValue(bytes);
    arguments << value.value;
    // Converted, a value that is not a dictionary makes the call an error.
    dictionary = value.expected;
  } else {
    dictionary = platform::Json::object();  // no argument: an empty dictionary
  }

  std::vector<ToolCall> expected_calls;
  std::vector<std::string> expected_paths;
  const int conflicts = fixture.controller->numberOffailToRegister();
  int expected_conflicts = conflicts;
  if (dictionary.is_object()) {
    const std::string name = method;
    std::string path;
    if (name == "finishCaptureImage" &&
        platform::JsonReader(dictionary).readString("imagePath", path)) {
      expected_paths.push_back(path);
    } else if (name == "requestInitCaptureInfo") {
      expected_calls.push_back(flag(dictionary, "isOnlyInit")
                                   ? ToolCall{"requestInitCaptureInfoAck", fixture.settings}
                                   : ToolCall{"beginCaptureImage", {{"kIsAreaCapture", false}}});
    } else if (name == "failToResignHotKey") {
      ++expected_conflicts;
    }
  }
  // The answer to a last call that asks for the settings: calls are served in order, so once it
  // has come, the call before it has had its effect.
  expected_calls.push_back({"requestInitCaptureInfoAck", fixture.settings});

  tool_calls.clear();
  captured_paths.clear();
  call(method, arguments);
  call("requestInitCaptureInfo", {QVariantMap{{"isOnlyInit", true}}});
  fuzz::check(platform::runMainLoopUntil([&] { return tool_calls.size() >= expected_calls.size(); },
                                         kWaitMs));
  fuzz::check(tool_calls == expected_calls);
  fuzz::check(captured_paths == expected_paths);
  fuzz::check(fixture.controller->numberOffailToRegister() == expected_conflicts);
  return 0;
}
