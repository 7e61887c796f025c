#include "platform/desktop/user_notification_center_dbus.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

#include "platform/base/main_thread.h"
#include "tests/support/child_process.h"

namespace platform {
namespace {

constexpr char kService[] = "org.freedesktop.Notifications";

// A real notification server (dunst) on the test's private session bus; what it received is read
// back through its own history interface.
class NotificationServer {
 public:
  NotificationServer() {
    started_ = process_.started() && runMainLoopUntil(
                                         [] {
                                           return QDBusConnection::sessionBus()
                                               .interface()
                                               ->isServiceRegistered(kService)
                                               .value();
                                         },
                                         10000);
  }
  NotificationServer(const NotificationServer&) = delete;
  NotificationServer& operator=(const NotificationServer&) = delete;

  bool started() const { return started_; }

  // Closes what is shown and returns (summary, body, application) of every closed notice.
  std::vector<std::array<QString, 3>> closedNotices() {
    // Closing comes first because the history lists closed notices, not the ones still on screen.
    call("NotificationCloseAll");
    std::vector<std::array<QString, 3>> notices;
    const QDBusMessage reply = call("NotificationListHistory");
    // An error or an empty reply counts as no notices, so a polling caller simply tries again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
      return notices;
    }
    // The reply's one argument is an array of string-to-variant maps. Qt leaves such a nested type
    // undecoded, so it is walked by hand.
    const QDBusArgument list = reply.arguments().at(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
      QVariantMap entry;
      list >> entry;
      notices.push_back({field(entry, "summary"), field(entry, "body"), field(entry, "appname")});
    }
    list.endArray();
    return notices;
  }

 private:
  static QDBusMessage call(const char* method) {
    return QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        kService, "/org/freedesktop/Notifications", "org.dunstproject.cmd0", method));
  }

  // History fields are variants holding a {"data": value} record.
  static QString field(const QVariantMap& entry, const char* key) {
    QVariant value = entry.value(key);
    // Unwraps in two steps: the record gives up its "data" member, which may itself still be
    // wrapped in a variant. A missing key ends as an empty string.
    if (value.canConvert<QDBusArgument>()) {
      QVariantMap inner;
      value.value<QDBusArgument>() >> inner;
      value = inner.value("data");
    }
    if (value.canConvert<QDBusVariant>()) {
      value = value.value<QDBusVariant>().variant();
    }
    return value.toString();
  }

  // Started as the test's other programs are, not with QProcess (see tests/support/test_child.h).
  // Ended (and reaped) with the server.
  test_support::ChildProcess process_{"dunst", {}};
  bool started_ = false;
};

TEST(UserNotificationCenterDbusTest, NotificationServerShowsTitleAndText) {
  NotificationServer server;
  ASSERT_TRUE(server.started());
  UserNotificationCenterDbus center("Strokely");

  center.deliverNotification("Strokely AppleScript Error", "ReferenceError: x is not defined");

  std::vector<std::array<QString, 3>> notices;
  ASSERT_TRUE(runMainLoopUntil(
      [&] {
        // An early pass may find nothing because the notice has not arrived yet; the last pass
        // leaves its result in `notices` for the checks below.
        notices = server.closedNotices();
        return !notices.empty();
      },
      10000));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0][0], "Strokely AppleScript Error");
  EXPECT_EQ(notices[0][1], "ReferenceError: x is not defined");
  EXPECT_EQ(notices[0][2], "Strokely");
}

}  // namespace
}  // namespace platform
