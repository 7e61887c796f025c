/*
 * Checks against a live session bus that a name is held as long as its SessionBusName object
 * lives, and that a name already taken elsewhere is reported and left alone.
 */
#include "platform/ipc/session_bus_name.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <memory>

#include "platform/base/log_capture.h"

namespace platform {
namespace {

constexpr char kName[] = "org.example.SessionBusNameTest";

TEST(SessionBusNameTest, NameIsOwnedForTheObjectsLife) {
  // A leftover owner would make the later checks meaningless, so the test stops here.
  ASSERT_FALSE(SessionBusName::hasOwner(kName));
  auto name = std::make_unique<SessionBusName>(kName);
  EXPECT_TRUE(name->owned());
  EXPECT_TRUE(SessionBusName::hasOwner(kName));
  name.reset();
  EXPECT_FALSE(SessionBusName::hasOwner(kName));
}

TEST(SessionBusNameTest, AnotherOwnerKeepsTheName) {
  // A second connection of this process stands in for another process.
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "other");
  // Without this first owner the constructor below would get the name.
  ASSERT_TRUE(other.registerService(kName));
  LogCapture log;
  SessionBusName name(kName);
  EXPECT_FALSE(name.owned());
  EXPECT_TRUE(
      log.contains("[ipc] the session bus name org.example.SessionBusNameTest has another "
                   "owner"));
  other.unregisterService(kName);
  QDBusConnection::disconnectFromBus("other");
}

}  // namespace
}  // namespace platform
