// Named-connection values through a real D-Bus connection (peer to peer, in this process): what a
// call carries arrives converted as the converter promises. The first byte chooses the side:
// 'J': the rest is JSON, sent as the library sends dictionaries (converted to D-Bus), and it
// arrives equal, a null as an empty text; only a value whose texts hold a NUL
// or that nests too deep for D-Bus is not converted. Otherwise the bytes build a D-Bus value as a
// peer may send it (every basic type, variants, arrays, dictionaries, structures), with the JSON it
// must read as.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QVariantList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/dbus_value_builder.h"
#include "fuzz/fuzz_support.h"
#include "platform/base/json_reader.h"
#include "platform/ipc/dbus_json.h"

namespace {

constexpr char kInterface[] = "org.trellis.NamedConnection";
constexpr int kWaitMs = 2000;

// Receives every call and converts its first argument.
class Sink : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
    const QVariantList arguments = message.arguments();
    received = arguments.isEmpty() ? platform::Json() : platform::jsonFromDBus(arguments.first());
    arrived = true;
    return true;
  }
  platform::Json received;
  bool arrived = false;
};

// A server and a client connected to it, made once for the whole run.
struct Fixture {
  Fixture() : app(argc, argv), server(QStringLiteral("unix:tmpdir=/tmp")) {
    fuzz::check(server.isConnected());
    QObject::connect(&server, &QDBusServer::newConnection, [this](const QDBusConnection& peer) {
      served = std::make_unique<QDBusConnection>(peer);
      fuzz::check(served->registerVirtualObject(QStringLiteral("/"), &sink));
    });
    client = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToPeer(server.address(), QStringLiteral("fuzz-client")));
    fuzz::check(client->isConnected());
    fuzz::check(waitFor([this] { return served != nullptr; }));
  }

  template <typename Done>
  static bool waitFor(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
      if (timer.elapsed() > kWaitMs) {
        return false;
      }
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }

  // The value as the peer receives it.
  platform::Json roundTrip(const QVariant& argument) {
    sink.arrived = false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString(), QStringLiteral("/"), QString::fromLatin1(kInterface), QStringLiteral("call"));
    call << argument;
    fuzz::check(client->send(call));
    fuzz::check(waitFor([this] { return sink.arrived; }));
    return sink.received;
  }

  int argc = 1;
  char name[8] = "fuzzer";
  char* argv[2] = {name, nullptr};
  QCoreApplication app;
  QDBusServer server;
  Sink sink;
  std::unique_ptr<QDBusConnection> served;
  std::unique_ptr<QDBusConnection> client;
};

// The JSON the library sends, as it must arrive: a null as an empty text.
platform::Json asArriving(const platform::Json& value) {
  if (value.is_null()) {
    return "";
  }
  if (value.is_structured()) {
    platform::Json copy = value;
    for (auto& item : copy) {
      item = asArriving(item);
    }
    return copy;
  }
  return value;
}

// A text or key of the value holds a NUL, which D-Bus cannot carry.
bool holdsNul(const platform::Json& value) {
  if (value.is_string()) {
    return value.get_ref<const std::string&>().find('\0') != std::string::npos;
  }
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      if (key.find('\0') != std::string::npos || holdsNul(member)) {
        return true;
      }
    }
  }
  if (value.is_array()) {
    for (const platform::Json& item : value) {
      if (holdsNul(item)) {
        return true;
      }
    }
  }
  return false;
}

// How many containers the value nests.
int levels(const platform::Json& value) {
  if (!value.is_structured()) {
    return 0;
  }
  int deepest = 0;
  for (const platform::Json& item : value) {
    deepest = std::max(deepest, levels(item));
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  if (size > 0 && data[0] == 'J') {
    const auto json =
        platform::parseJson(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!json) {
      return 0;
    }
    const std::optional<QVariant> argument = platform::jsonToDBus(*json);
    if (argument) {
      fuzz::check(fixture.roundTrip(*argument) == asArriving(*json));
    } else {
      // Refused only for what D-Bus cannot carry.
      fuzz::check(holdsNul(*json) || levels(*json) > 20);
    }
    return 0;
  }
  fuzz::FuzzBytes bytes(data, size);
  const fuzz::Built built = fuzz::buildDBusValue(bytes);
  fuzz::check(fixture.roundTrip(built.value) == built.expected);
  return 0;
}
