/*
 * Carries JSON dictionaries over the session bus as D-Bus method calls. A sender turns its
 * dictionary into nested variants and sends them on the shared session connection; at the
 * receiver, Qt hands the call to the root object, which turns the variants back into JSON and runs
 * the method named by the call. Each published object has a private bus connection, found again by
 * its stored name rather than kept as a member. The valid flag is set only once both the root
 * object and the name are registered, and withdrawal depends on it.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>

#include "platform/base/log.h"
#include "platform/ipc/named_connection.h"

namespace platform {
namespace {

// Every root object answers on this path and interface; the method is the call's member.
constexpr char kRootPath[] = "/";
constexpr char kInterface[] = "org.trellis.NamedConnection";

// Converts depth first, so a container is built from members already converted. Signed and
// unsigned integers keep separate 64-bit types, which fromVariant maps back to the same kinds. A
// null does not survive the trip: it comes back as a string.
QVariant toVariant(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return static_cast<qlonglong>(value.get<int64_t>());
    case Json::value_t::number_unsigned:
      return static_cast<qulonglong>(value.get<uint64_t>());
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::string:
      return QString::fromStdString(value.get<std::string>());
    case Json::value_t::object: {
      QVariantMap map;
      for (const auto& [key, member] : value.items()) {
        map.insert(QString::fromStdString(key), toVariant(member));
      }
      return map;
    }
    case Json::value_t::array: {
      QVariantList list;
      for (const Json& item : value) {
        list.append(toVariant(item));
      }
      return list;
    }
    default:
      return QString();  // a null has no D-Bus form; an empty text stands for it
  }
}

// Declared ahead because fromArgument and fromVariant call each other, once for each nested level.
Json fromVariant(const QVariant& value);

// Unpacks one level only; the members are still variants, and fromVariant may send them back here.
// An argument that is neither map nor array becomes null.
Json fromArgument(const QDBusArgument& argument) {
  // Nested containers arrive unconverted; a{sv} is the only dictionary form the peers send.
  if (argument.currentType() == QDBusArgument::MapType) {
    QVariantMap map;
    argument >> map;
    return fromVariant(map);
  }
  if (argument.currentType() == QDBusArgument::ArrayType) {
    QVariantList list;
    argument >> list;
    return fromVariant(list);
  }
  return Json();
}

// Narrow integers widen to 64 bits by signedness: a UShort 7 becomes an unsigned 7, a Short -7 a
// signed -7.
Json fromVariant(const QVariant& value) {
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
      return value.toULongLong();
    case QMetaType::Double:
      return value.toDouble();
    case QMetaType::QString:
      return value.toString().toStdString();
    case QMetaType::QVariantMap: {
      Json object = Json::object();
      const QVariantMap map = value.toMap();
      for (auto it = map.begin(); it != map.end(); ++it) {
        object[it.key().toStdString()] = fromVariant(it.value());
      }
      return object;
    }
    case QMetaType::QVariantList: {
      Json array = Json::array();
      for (const QVariant& item : value.toList()) {
        array.push_back(fromVariant(item));
      }
      return array;
    }
    // What is left may be a wrapper: QDBusArgument holds a container not yet unpacked,
    // QDBusVariant a boxed value. Both are opened and converted again; other types become null,
    // which handleMessage refuses as a dictionary.
    default:
      if (value.canConvert<QDBusArgument>()) {
        return fromArgument(value.value<QDBusArgument>());
      }
      if (value.canConvert<QDBusVariant>()) {
        return fromVariant(value.value<QDBusVariant>().variant());
      }
      return Json();
  }
}

}  // namespace

// Receives every call on the root path and hands the dictionary to the method of its name.
class NamedConnection::RootObject : public QDBusVirtualObject {
 public:
  explicit RootObject(std::map<std::string, Method> methods) : methods_(std::move(methods)) {}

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

  // Returning false leaves the message to Qt. True claims it, even when the answer is an error
  // reply.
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
    // A call without arguments runs the method with an empty dictionary; arguments after the first
    // are ignored.
    Json dictionary = Json::object();
    const QVariantList arguments = message.arguments();
    if (!arguments.isEmpty()) {
      dictionary = fromVariant(arguments.first());
    }
    if (!dictionary.is_object()) {
      logf("[NamedConnection] %s called without a dictionary",
           message.member().toUtf8().constData());
      connection.send(message.createErrorReply(QDBusError::InvalidArgs, message.member()));
      return true;
    }
    // The empty reply goes out before the method runs, so a waiting caller learns that the call
    // was accepted, not that it finished.
    if (message.isReplyRequired()) {
      connection.send(message.createReply());
    }
    found->second(dictionary);
    return true;
  }

 private:
  // Filled by the constructor and not changed afterwards; introspection and dispatch read the same
  // map.
  std::map<std::string, Method> methods_;
};

NamedConnection::NamedConnection(std::map<std::string, Method> methods)
    : root_(std::make_unique<RootObject>(std::move(methods))) {
  // Qt finds connections by name within the process, so every object needs its own: the first gets
  // suffix 1, the second 2. With a shared name, two objects would compete for the same root path.
  // The counter is atomic, so objects may be built on different threads.
  static std::atomic<int> serial{0};
  connection_name_ = "trellis-named-connection-" + std::to_string(++serial);
}

// The name must be withdrawn while the connection can still be looked up. The body also finishes
// before root_ is destroyed, so the bus lets go of the object first.
NamedConnection::~NamedConnection() {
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
  // The object is registered before the name, so a peer that sees the name already finds something
  // to answer it.
  if (!bus.registerVirtualObject(kRootPath, root_.get())) {
    logf("[NamedConnection] cannot publish %s: the root object is taken", name.c_str());
    return false;
  }
  const auto reply = bus.interface()->registerService(
      QString::fromStdString(name), QDBusConnectionInterface::DontQueueService,
      QDBusConnectionInterface::DontAllowReplacement);
  // The reply is invalid when the request to the bus itself failed. Without queueing, a name
  // already owned is refused at once instead of being granted later.
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered) {
    logf("[NamedConnection] cannot publish %s: the name is held by another process", name.c_str());
    // Frees the path again, as a later attempt gets the same connection back and would otherwise
    // find it taken.
    bus.unregisterObject(kRootPath);
    return false;
  }
  name_ = name;
  valid_ = true;
  return true;
}

// Looks the connection up by name without opening one; the flag alone would not show that the bus
// has gone.
bool NamedConnection::isValid() const {
  return valid_ && QDBusConnection(QString::fromStdString(connection_name_)).isConnected();
}

// Undoes registerName in reverse, name first, then object. A repeated call, such as the
// destructor's after an explicit one, returns at once. With the bus gone there is nothing left to
// withdraw.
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
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromStdString(peer), kRootPath,
                                                     kInterface, QString::fromStdString(method));
  // Anything but an object is replaced by an empty dictionary, so the receiver gets a map in every
  // case.
  call << toVariant(dictionary.is_object() ? dictionary : Json::object()).toMap();
  // Keeps the bus from starting a program to serve an absent peer.
  call.setAutoStartService(false);
  // True means only that the message was queued for sending.
  return bus.send(call);
}

}  // namespace platform
