#pragma once

// D-Bus values built from fuzz bytes, in every form a peer may send (every basic type, variants,
// arrays, dictionaries, structures), each with the JSON the named connection must read it as.
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/base/json_reader.h"

namespace fuzz {

// Nesting of the values built; D-Bus carries some 20 levels of variants in dictionaries.
inline constexpr int kMaxDBusValueDepth = 8;

// Reads the fuzz bytes; zeros once they run out.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  template <typename T>
  T number() {
    T value{};
    uint8_t raw[sizeof(T)];
    for (uint8_t& byte : raw) {
      byte = next();
    }
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  // Text of up to 15 bytes, as UTF-8 (invalid bytes become U+FFFD; D-Bus texts hold no NUL).
  QString text() {
    std::string bytes;
    for (int n = next() % 16; n > 0; --n) {
      const char c = static_cast<char>(next());
      bytes += c == '\0' ? ' ' : c;
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A D-Bus value and the JSON it must read as.
struct Built {
  QVariant value;
  platform::Json expected;
};

Built buildDBusValue(FuzzBytes& bytes, int depth = 0);

// An array whose elements are all of one basic type, marshalled as such (ai, ab, ad, ...).
template <typename T>
inline T element(FuzzBytes& bytes) {
  if constexpr (std::is_floating_point_v<T>) {
    return bytes.number<int32_t>() / 64.0;  // finite: JSON has no NaN
  } else if constexpr (std::is_same_v<T, bool>) {
    return (bytes.next() & 1) != 0;
  } else {
    return bytes.number<T>();
  }
}

template <typename T>
inline Built basicArray(FuzzBytes& bytes) {
  QDBusArgument argument;
  argument.beginArray(QMetaType::fromType<T>());
  platform::Json expected = platform::Json::array();
  for (int n = bytes.next() % 4; n > 0; --n) {
    const T item = element<T>(bytes);
    argument << item;
    expected.push_back(item);
  }
  argument.endArray();
  return {QVariant::fromValue(argument), expected};
}

inline Built buildDBusValue(FuzzBytes& bytes, int depth) {
  const int kind = depth >= kMaxDBusValueDepth ? bytes.next() % 12 : bytes.next() % 20;
  switch (kind) {
    case 0: {
      const bool value = bytes.next() & 1;
      return {value, value};
    }
    case 1: {
      const auto value = bytes.number<uchar>();
      return {QVariant::fromValue(value), static_cast<uint64_t>(value)};
    }
    case 2: {
      const auto value = bytes.number<short>();
      return {QVariant::fromValue(value), static_cast<int64_t>(value)};
    }
    case 3: {
      const auto value = bytes.number<ushort>();
      return {QVariant::fromValue(value), static_cast<uint64_t>(value)};
    }
    case 4: {
      const auto value = bytes.number<int>();
      return {value, static_cast<int64_t>(value)};
    }
    case 5: {
      const auto value = bytes.number<uint>();
      return {value, static_cast<uint64_t>(value)};
    }
    case 6: {
      const auto value = bytes.number<qlonglong>();
      return {value, static_cast<int64_t>(value)};
    }
    case 7: {
      const auto value = bytes.number<qulonglong>();
      return {value, static_cast<uint64_t>(value)};
    }
    case 8: {
      const double value = bytes.number<int32_t>() / 64.0;  // finite: JSON has no NaN
      return {value, value};
    }
    case 9:
    case 10: {
      const QString value = bytes.text();
      return {value, value.toStdString()};
    }
    case 11:
      // Object paths and signatures are not among the kinds a dictionary carries.
      return bytes.next() & 1
                 ? Built{QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/example"))),
                         platform::Json()}
                 : Built{QVariant::fromValue(QDBusSignature(QStringLiteral("a{sv}"))),
                         platform::Json()};
    case 12: {
      Built inner = buildDBusValue(bytes, depth + 1);
      return {QVariant::fromValue(QDBusVariant(inner.value)), inner.expected};
    }
    case 13: {
      QVariantList list;
      platform::Json expected = platform::Json::array();
      for (int n = bytes.next() % 4; n > 0; --n) {
        Built item = buildDBusValue(bytes, depth + 1);
        list.append(item.value);
        expected.push_back(item.expected);
      }
      return {list, expected};
    }
    case 14: {
      QVariantMap map;
      platform::Json expected = platform::Json::object();
      for (int n = bytes.next() % 4; n > 0; --n) {
        const QString key = bytes.text();
        Built item = buildDBusValue(bytes, depth + 1);
        map.insert(key, item.value);
        expected[key.toStdString()] = item.expected;
      }
      return {map, expected};
    }
    case 15: {
      QStringList list;
      platform::Json expected = platform::Json::array();
      for (int n = bytes.next() % 4; n > 0; --n) {
        list.append(bytes.text());
        expected.push_back(list.back().toStdString());
      }
      return {list, expected};
    }
    case 16:
      return basicArray<int>(bytes);
    case 17:
      return bytes.next() & 1 ? basicArray<double>(bytes) : basicArray<bool>(bytes);
    case 18: {
      // A dictionary whose keys are not texts (a{is}): not a kind the peers send.
      QDBusArgument argument;
      argument.beginMap(QMetaType::fromType<int>(), QMetaType::fromType<QString>());
      for (int n = bytes.next() % 3; n > 0; --n) {
        argument.beginMapEntry();
        argument << bytes.number<int>() << bytes.text();
        argument.endMapEntry();
      }
      argument.endMap();
      return {QVariant::fromValue(argument), platform::Json()};
    }
    default: {
      // A structure (is): not a kind the peers send.
      QDBusArgument argument;
      argument.beginStructure();
      argument << bytes.number<int>() << bytes.text();
      argument.endStructure();
      return {QVariant::fromValue(argument), platform::Json()};
    }
  }
}

}  // namespace fuzz
