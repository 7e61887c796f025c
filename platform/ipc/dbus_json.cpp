#include "platform/ipc/dbus_json.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace platform {

namespace {

// D-Bus carries containers (arrays, dictionary entries, variants, counted together) this deep;
// a message deeper than that is refused by its receiver, which may end the sender's connection.
constexpr int kMaxContainerDepth = 64;

bool holdsNul(const std::string& text) {
  return text.find('\0') != std::string::npos;
}

// `depth`: the containers open around the value.
std::optional<QVariant> convert(const Json& value, int depth) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return value.get<bool>();
    case Json::value_t::number_integer:
      return static_cast<qlonglong>(value.get<int64_t>());
    case Json::value_t::number_unsigned:
      return static_cast<qulonglong>(value.get<uint64_t>());
    case Json::value_t::number_float:
      return value.get<double>();
    case Json::value_t::string: {
      const std::string& text = value.get_ref<const std::string&>();
      if (holdsNul(text)) {
        return std::nullopt;
      }
      return QString::fromStdString(text);
    }
    case Json::value_t::object: {
      // a{sv}: each member inside an array, a dictionary entry and a variant.
      if (depth + 3 > kMaxContainerDepth) {
        return std::nullopt;
      }
      QVariantMap map;
      for (const auto& [key, member] : value.items()) {
        std::optional<QVariant> converted = convert(member, depth + 3);
        if (!converted || holdsNul(key)) {
          return std::nullopt;
        }
        map.insert(QString::fromStdString(key), std::move(*converted));
      }
      return map;
    }
    case Json::value_t::array: {
      // av: each item inside an array and a variant.
      if (depth + 2 > kMaxContainerDepth) {
        return std::nullopt;
      }
      QVariantList list;
      for (const Json& item : value) {
        std::optional<QVariant> converted = convert(item, depth + 2);
        if (!converted) {
          return std::nullopt;
        }
        list.append(std::move(*converted));
      }
      return list;
    }
    default:
      return QString();  // a null has no D-Bus form; an empty text stands for it
  }
}

}  // namespace

std::optional<QVariant> jsonToDBus(const Json& value) {
  return convert(value, 0);
}

namespace {

// Nested containers arrive unconverted. Each element is taken as the type it is (asVariant),
// never extracted as a type it might not be: reading an "ai" as a list of variants, say, makes
// the D-Bus library read past the message.
Json fromArgument(const QDBusArgument& argument) {
  switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
      Json array = Json::array();
      argument.beginArray();
      while (!argument.atEnd()) {
        array.push_back(jsonFromDBus(argument.asVariant()));
      }
      argument.endArray();
      return array;
    }
    case QDBusArgument::MapType: {
      // Only text keys make an object; the peers send a{sv}.
      if (!argument.currentSignature().startsWith(QLatin1String("a{s"))) {
        return Json();
      }
      Json object = Json::object();
      argument.beginMap();
      while (!argument.atEnd()) {
        argument.beginMapEntry();
        const QString key = argument.asVariant().toString();
        object[key.toStdString()] = jsonFromDBus(argument.asVariant());
        argument.endMapEntry();
      }
      argument.endMap();
      return object;
    }
    default:
      return Json();
  }
}

}  // namespace

Json jsonFromDBus(const QVariant& value) {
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
        object[it.key().toStdString()] = jsonFromDBus(it.value());
      }
      return object;
    }
    case QMetaType::QVariantList: {
      Json array = Json::array();
      for (const QVariant& item : value.toList()) {
        array.push_back(jsonFromDBus(item));
      }
      return array;
    }
    case QMetaType::QStringList: {
      Json array = Json::array();
      for (const QString& item : value.toStringList()) {
        array.push_back(item.toStdString());
      }
      return array;
    }
    default:
      if (value.canConvert<QDBusArgument>()) {
        return fromArgument(value.value<QDBusArgument>());
      }
      if (value.canConvert<QDBusVariant>()) {
        return jsonFromDBus(value.value<QDBusVariant>().variant());
      }
      return Json();
  }
}

}  // namespace platform
