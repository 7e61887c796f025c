#include "platform/ipc/dbus_json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <string>
#include <vector>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/ipc/named_connection.h"

namespace platform {
namespace {

constexpr char kInterface[] = "org.trellis.NamedConnection";

template <typename Write>
QVariant marshalled(Write write) {
  QDBusArgument argument;
  write(argument);
  return QVariant::fromValue(argument);
}

// Dictionaries as they arrive at a connection published on the session bus.
class DBusJsonTest : public ::testing::Test {
 protected:
  DBusJsonTest()
      : name_("org.trellis.test.DBusJson" + std::to_string(getpid())),
        connection_(
            {{"take", [this](const Json& dictionary) { received_.push_back(dictionary); }}}) {}

  void SetUp() override { ASSERT_TRUE(connection_.registerName(name_)); }

  bool waitForCalls(size_t count) {
    return runMainLoopUntil([&] { return received_.size() >= count; }, 5000);
  }

  // A call as a peer that is not the library may send it, with a dictionary of its own making.
  void sendRaw(const QVariantMap& dictionary) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromStdString(name_), QStringLiteral("/"), kInterface, QStringLiteral("take"));
    call << dictionary;
    ASSERT_TRUE(QDBusConnection::sessionBus().send(call));
  }

  std::string name_;
  std::vector<Json> received_;
  NamedConnection connection_;
};

TEST_F(DBusJsonTest, EveryKindOfValueAPeerSendsArrivesAsItsJsonOrAsNull) {
  // Arrays of plain integers inside a dictionary once made the converter read them as variants,
  // past the message, and crash the process.
  const QVariant ints = marshalled([](QDBusArgument& argument) {
    argument.beginArray(QMetaType::fromType<int>());
    argument << 1 << -2;
    argument.endArray();
  });
  const QVariant int_keys = marshalled([](QDBusArgument& argument) {
    argument.beginMap(QMetaType::fromType<int>(), QMetaType::fromType<QString>());
    argument.beginMapEntry();
    argument << 7 << QStringLiteral("seven");
    argument.endMapEntry();
    argument.endMap();
  });
  const QVariant empty_int_keys = marshalled([](QDBusArgument& argument) {
    argument.beginMap(QMetaType::fromType<int>(), QMetaType::fromType<QString>());
    argument.endMap();
  });
  const QVariant structure = marshalled([](QDBusArgument& argument) {
    argument.beginStructure();
    argument << 3 << QStringLiteral("x");
    argument.endStructure();
  });
  sendRaw({
      {"ints", ints},
      {"names", QStringList{"a", "b"}},
      {"nested", QVariantMap{{"ints", ints}, {"list", QVariantList{ints, true, 2.5}}}},
      {"byte", QVariant::fromValue<uchar>(200)},
      {"short", QVariant::fromValue<short>(-3)},
      {"int_keys", int_keys},
      {"empty_int_keys", empty_int_keys},
      {"structure", structure},
      {"path", QVariant::fromValue(QDBusObjectPath("/org/example"))},
  });
  ASSERT_TRUE(waitForCalls(1));
  EXPECT_EQ(received_[0], Json::parse(R"({
    "ints": [1, -2],
    "names": ["a", "b"],
    "nested": {"ints": [1, -2], "list": [[1, -2], true, 2.5]},
    "byte": 200,
    "short": -3,
    "int_keys": null,
    "empty_int_keys": null,
    "structure": null,
    "path": null
  })"));
}

TEST_F(DBusJsonTest, TheLibrarysDictionariesArriveWhole) {
  const Json sent = Json::parse(R"({
    "text": "Bildschirmfoto 😀", "negative": -5, "big": 18446744073709551615, "half": 0.5,
    "flag": false, "none": null, "list": [1, "x", {"empty": []}, null], "object": {}
  })");
  ASSERT_TRUE(NamedConnection::callRootObject(name_, "take", sent));
  ASSERT_TRUE(waitForCalls(1));
  Json arrived = sent;
  arrived["none"] = "";  // D-Bus has no null
  arrived["list"][3] = "";
  EXPECT_EQ(received_[0], arrived);
}

// Builds {"a": {"a": ... 1 ...}} with `levels` objects.
Json nested(int levels) {
  Json value = 1;
  for (int i = 0; i < levels; ++i) {
    value = Json{{"a", value}};
  }
  return value;
}

TEST_F(DBusJsonTest, WhatDBusCannotCarryIsNotSentAndSaysWhy) {
  LogCapture log;
  // A text with a NUL would arrive cut at it; a value nested deeper than a message may be is
  // refused by the receiver, which can end the sender's connection to the bus.
  for (const Json& refused :
       {Json{{"path", std::string("/tmp/a\0b", 8)}}, Json{{std::string("k\0", 2), 1}}, nested(22),
        Json{{"list", Json::array({nested(21)})}}}) {
    EXPECT_FALSE(NamedConnection::callRootObject(name_, "take", refused)) << refused.dump();
  }
  EXPECT_TRUE(log.contains("[NamedConnection] take of " + name_ + " is not called"));
  ASSERT_TRUE(NamedConnection::callRootObject(name_, "take", nested(21)));
  ASSERT_TRUE(waitForCalls(1));
  runMainLoopUntil([] { return false; }, 200);
  ASSERT_EQ(received_.size(), 1u);
  EXPECT_EQ(received_[0], nested(21));
}

}  // namespace
}  // namespace platform
