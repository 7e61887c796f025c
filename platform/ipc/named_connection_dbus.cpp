/*
 * Publishes a set of methods as one virtual D-Bus object and calls such objects in other
 * processes, with a JSON dictionary as the argument. registerName opens the instance's own bus
 * connection, attaches the root object and claims the name; incoming calls then reach
 * handleMessage, which converts the argument and runs the method named by the call. invalidate
 * undoes the publishing. Outgoing calls use the process-wide session connection and need no
 * instance.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>

#include "platform/base/log.h"
#include "platform/ipc/dbus_json.h"
#include "platform/ipc/named_connection.h"

namespace platform {
namespace {

// Every root object answers on this path and interface; the method is the call's member.
constexpr char kRootPath[] = "/";
constexpr char kInterface[] = "org.trellis.NamedConnection";

}  // namespace

// Receives every call on the root path and hands the dictionary to the method of its name.
class NamedConnection::RootObject : public QDBusVirtualObject {
 public:
  explicit RootObject(std::map<std::string, Method> methods) : methods_(std::move(methods)) {}

  // Describes each entry of methods_ as taking one a{sv} argument, so the description follows the
  // map given at construction.
  QString introspect(const QString& path) const override {
    if (path != kRootPath) {
      return {};
    }
    QString xml = QStringLiteral("<interface name=\"%1\">").arg(kInterface);
    for (const auto& [name, method] : methods_) {
      xml += QStringLiteral(
                 "<method name=\"%1\"><arg name=\"dictionary\" type=\"a{sv}\" "
                 "direction=\"in\"/></method>")
                 .arg(QString::fromStdString(name));
    }
    return xml + QStringLiteral("</interface>");
  }

  // Returning false tells Qt the message was not handled here. Once a call is addressed to the
  // root path the result is true, even when it is answered with an error.
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.type() != QDBusMessage::MethodCallMessage || message.path() != kRootPath) {
      return false;
    }
    auto found = methods_.find(message.member().toStdString());
    if (found == methods_.end()) {
      logf("[NamedConnection] unknown method %s", message.member().toUtf8().constData());
      connection.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
      return true;
    }
    // A call without arguments counts as an empty dictionary; arguments after the first are
    // ignored.
    Json dictionary = Json::object();
    const QVariantList arguments = message.arguments();
    if (!arguments.isEmpty()) {
      dictionary = jsonFromDBus(arguments.first());
    }
    if (!dictionary.is_object()) {
      logf("[NamedConnection] %s called without a dictionary",
           message.member().toUtf8().constData());
      connection.send(message.createErrorReply(QDBusError::InvalidArgs, message.member()));
      return true;
    }
    // Answered before the method runs, so the caller does not wait for it and the empty reply says
    // only that the call was accepted.
    if (message.isReplyRequired()) {
      connection.send(message.createReply());
    }
    found->second(dictionary);
    return true;
  }

 private:
  std::map<std::string, Method> methods_;
};

NamedConnection::NamedConnection(std::map<std::string, Method> methods)
    : root_(std::make_unique<RootObject>(std::move(methods))) {
  // Qt finds connections by name, so each instance needs its own: the first gets
  // trellis-named-connection-1. The counter is atomic because instances may be created on
  // different threads.
  static std::atomic<int> serial{0};
  connection_name_ = "trellis-named-connection-" + std::to_string(++serial);
}

NamedConnection::~NamedConnection() {
  // Must come before the disconnect, since invalidate looks the connection up by name to withdraw
  // the service. root_ is destroyed only after both.
  invalidate();
  QDBusConnection::disconnectFromBus(QString::fromStdString(connection_name_));
}

bool NamedConnection::registerName(const std::string& name) {
  QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                      QString::fromStdString(connection_name_));
  if (!bus.isConnected()) {
    logf("[NamedConnection] cannot publish %s: no session bus", name.c_str());
    return false;
  }
  // Attached before the name is claimed, so a peer that sees the name can already call the
  // methods.
  if (!bus.registerVirtualObject(kRootPath, root_.get())) {
    logf("[NamedConnection] cannot publish %s: the root object is taken", name.c_str());
    return false;
  }
  // A held name fails at once instead of queueing for it, and once owned it cannot be taken over
  // by another process.
  const auto reply = bus.interface()->registerService(
      QString::fromStdString(name), QDBusConnectionInterface::DontQueueService,
      QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    logf("[NamedConnection] cannot publish %s: the name is held by another process", name.c_str());
    // Detaches the object again, so that a later attempt can register it.
    bus.unregisterObject(kRootPath);
    return false;
  }
  name_ = name;
  valid_ = true;
  return true;
}

bool NamedConnection::isValid() const {
  // valid_ records only that publishing succeeded; a lost bus shows through isConnected. This
  // constructor looks up the existing connection and opens none.
  return valid_ && QDBusConnection(QString::fromStdString(connection_name_)).isConnected();
}

// Does nothing when publishing never succeeded or was already undone, so the destructor can call
// it after an explicit call. The connection itself stays open until destruction.
void NamedConnection::invalidate() {
  if (!valid_) {
    return;
  }
  valid_ = false;
  QDBusConnection bus(QString::fromStdString(connection_name_));
  if (bus.isConnected()) {
    bus.interface()->unregisterService(QString::fromStdString(name_));
    bus.unregisterObject(kRootPath);
  }
}

bool NamedConnection::callRootObject(const std::string& peer,
                                     const std::string& method,
                                     const Json& dictionary) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    return false;
  }
  // Anything but an object is sent as an empty dictionary: a list [1, 2] goes out as {}.
  const std::optional<QVariant> argument =
      jsonToDBus(dictionary.is_object() ? dictionary : Json::object());
  if (!argument) {
    logf(
        "[NamedConnection] %s of %s is not called: its dictionary has a text with a NUL or "
        "nests deeper than D-Bus carries",
        method.c_str(), peer.c_str());
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(peer), kRootPath,
                                                     kInterface, QString::fromStdString(method));
  call << argument->toMap();
  // Keeps the bus from launching a program to own an absent peer's name.
  call.setAutoStartService(false);
  // True means the message was queued for sending, not that the peer received it or ran the
  // method.
  return bus.send(call);
}

}  // namespace platform
