// The tray item on both kinds of tray a Linux desktop offers, as the host drives it:
// trellis-host shows it through libTrellis on the X server, and the test is the desktop's panel.
// A StatusNotifierItem is read and clicked through the watcher of a private session bus, as a
// panel does; an XEmbed item is found, photographed and clicked inside a real system tray
// (trayer).

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QImage>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/main_thread.h"
#include "tests/e2e/bridges/bridge_session.h"
#include "tests/e2e/bridges/tray_display.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/status_notifier_watcher.h"

namespace bridges_test {
namespace {

constexpr int kTimeoutMs = 20000;

bool waitUntil(const std::function<bool()>& done) {
  return platform::runMainLoopUntil(done, kTimeoutMs);
}

// The tool tip each count gives.
std::string toolTipFor(const std::string& shown) {
  return shown.empty() ? "Vokko" : "Vokko：" + shown + " 条未读消息";
}

class StatusNotifierTrayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.ready());
    connection_.emplace(QDBusConnection::connectToBus(QString::fromStdString(bus_.address()),
                                                      "status-notifier-panel"));
    ASSERT_TRUE(connection_->isConnected());
    watcher_ = std::make_unique<test_support::StatusNotifierWatcher>(*connection_);
    ASSERT_TRUE(watcher_->registered());
    session_ = std::make_unique<BridgeSession>(
        "sni", std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + bus_.address(),
                                        "QT_QPA_PLATFORM=xcb"});
    session_->startHost();
  }
  void TearDown() override {
    session_.reset();
    watcher_.reset();
    QDBusConnection::disconnectFromBus("status-notifier-panel");
  }

  QString waitForItem() {
    waitUntil([&] { return !watcher_->RegisteredStatusNotifierItems().isEmpty(); });
    const QStringList items = watcher_->RegisteredStatusNotifierItems();
    return items.isEmpty() ? QString() : items.first();
  }

  bool waitForToolTip(const QString& item, const std::string& expected) {
    return waitUntil([&] {
      const auto tip = watcher_->toolTip(item);
      return tip && tip->title.toStdString() == expected;
    });
  }

  test_support::PrivateSessionBus bus_;
  std::optional<QDBusConnection> connection_;
  std::unique_ptr<test_support::StatusNotifierWatcher> watcher_;
  std::unique_ptr<BridgeSession> session_;
};

TEST_F(StatusNotifierTrayTest, ThePanelShowsTheCountClicksAndLosesTheItemWhenClosed) {
  session_->send("showVokkoTray");
  const QString item = waitForItem();
  ASSERT_FALSE(item.isEmpty());
  ASSERT_TRUE(waitForToolTip(item, toolTipFor("")));
  const QImage empty = watcher_->iconPixmap(item);
  ASSERT_FALSE(empty.isNull());

  struct Case {
    int count;
    std::string shown;
  };
  std::vector<std::pair<Case, QImage>> icons;
  for (const Case& c :
       std::vector<Case>{{1, "1"}, {1234, "999"}, {999, "999"}, {-1, ""}, {0, ""}}) {
    session_->send("sendUnreadMsgNum " + std::to_string(c.count));
    ASSERT_TRUE(waitForToolTip(item, toolTipFor(c.shown))) << c.count;
    // The picture follows the tool tip in the same update.
    waitUntil([&] { return watcher_->iconPixmap(item) != empty || c.shown.empty(); });
    icons.emplace_back(c, watcher_->iconPixmap(item));
  }
  EXPECT_NE(icons[0].second, empty) << "the count is painted on the icon";
  EXPECT_NE(icons[1].second, icons[0].second);
  EXPECT_EQ(icons[1].second, icons[2].second) << "1234 is shown as 999";
  EXPECT_EQ(icons[3].second, empty) << "a negative count shows nothing";
  EXPECT_EQ(icons[4].second, empty);

  ASSERT_TRUE(watcher_->activate(item));
  ASSERT_TRUE(session_->waitForCallback(41, "1"));

  session_->send("closeVokkoTray");
  ASSERT_TRUE(waitUntil([&] { return watcher_->RegisteredStatusNotifierItems().isEmpty(); }));
  // Shown again, the item starts without a count.
  session_->send("sendUnreadMsgNum 5");
  session_->send("showVokkoTray");
  const QString again = waitForItem();
  ASSERT_FALSE(again.isEmpty());
  EXPECT_TRUE(waitForToolTip(again, toolTipFor("")));
}

class XEmbedTrayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display_.opened()) << "needs the X server of the x11 tests";
    ASSERT_TRUE(bus_.ready());
    ASSERT_FALSE(display_.trayHasOwner()) << "another tray runs on this display";
    trayer_ = std::make_unique<test_support::ChildProcess>(
        "trayer", std::vector<std::string>{"--edge", "top", "--align", "right", "--widthtype",
                                           "request", "--height", "32", "--transparent", "false",
                                           "--SetDockType", "true"});
    ASSERT_TRUE(trayer_->started());
    ASSERT_TRUE(waitUntil([&] { return display_.trayHasOwner(); }));
    // No watcher on this bus: the item has only the XEmbed tray to go to.
    session_ = std::make_unique<BridgeSession>(
        "xembed", std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + bus_.address(),
                                           "QT_QPA_PLATFORM=xcb"});
    session_->startHost();
  }
  void TearDown() override {
    session_.reset();
    trayer_.reset();
  }

  std::vector<unsigned long> trayIcons() {
    return display_.windowsOfInside(session_->host().pid(), trayer_->pid());
  }

  // The icon's picture after an update, once it differs from `before` (each step of the test
  // changes the picture, so a stale one is never taken) and holds still.
  QImage iconAfter(const std::string& command, unsigned long icon, const QImage& before) {
    session_->send(command);
    return settledIcon(icon, before);
  }

  // The icon's picture once it differs from `before` and has stopped changing.
  QImage settledIcon(unsigned long icon, const QImage& before) {
    QImage last;
    waitUntil([&] {
      const QImage now = display_.photograph(icon);
      const bool settled = !now.isNull() && now != before && now == last;
      last = now;
      platform::runMainLoopUntil([] { return false; }, 100);
      return settled;
    });
    return last;
  }

  TrayDisplay display_;
  test_support::PrivateSessionBus bus_;
  std::unique_ptr<test_support::ChildProcess> trayer_;
  std::unique_ptr<BridgeSession> session_;
};

TEST_F(XEmbedTrayTest, TheItemDocksInTheTrayShowsTheCountAnswersAClickAndLeaves) {
  session_->send("showVokkoTray");
  ASSERT_TRUE(waitUntil([&] { return !trayIcons().empty(); }));
  const unsigned long icon = trayIcons().front();

  // Once painted whole: a slow build photographs the icon before its first paint ends.
  const QImage none = settledIcon(icon, QImage());
  ASSERT_FALSE(none.isNull());
  // Each picture is taken once it has changed, so the counts are compared, not the timing.
  const QImage one = iconAfter("sendUnreadMsgNum 1", icon, none);
  const QImage capped = iconAfter("sendUnreadMsgNum 1234", icon, one);
  const QImage cleared = iconAfter("sendUnreadMsgNum 0", icon, capped);
  const QImage most = iconAfter("sendUnreadMsgNum 999", icon, cleared);
  const QImage negative = iconAfter("sendUnreadMsgNum -1", icon, most);
  ASSERT_FALSE(one.isNull());
  EXPECT_NE(one, none) << "the count is painted on the icon";
  EXPECT_NE(capped, one);
  EXPECT_EQ(cleared, none) << "0 shows no count";
  EXPECT_EQ(capped, most) << "1234 is shown as 999";
  EXPECT_EQ(negative, none) << "a negative count shows nothing";

  const std::string click = "xdotool mousemove --window " + std::to_string(icon) + " 4 4 click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  ASSERT_TRUE(session_->waitForCallback(41, "1"));

  session_->send("closeVokkoTray");
  EXPECT_TRUE(waitUntil([&] { return trayIcons().empty(); }));
}

}  // namespace
}  // namespace bridges_test
