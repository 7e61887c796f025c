/*
 * Runs one notification daemon as a child process and talks to it with blocking D-Bus calls. The
 * bus name marks both ends of its life: the constructor waits until the name is taken, the
 * destructor until it is free, so that a following instance can start its own daemon. Check
 * isReady() before notify(), because a constructor that gave up leaves the object without a usable
 * daemon.
 */
#include "bench/window_expose/dunst_peer.h"

#include <chrono>
#include <thread>

namespace {

constexpr char kName[] = "org.freedesktop.Notifications";
constexpr char kPath[] = "/org/freedesktop/Notifications";
constexpr auto kNameWait = std::chrono::seconds(10);

}  // namespace

DunstPeer::DunstPeer(GDBusConnection* bus) : bus_(bus) {
  if (!bus_ || nameHasOwner()) {
    return;  // another daemon holds the name: dunst would not be the one measured
  }
  daemon_ = std::make_unique<test_support::ChildProcess>(
      "/usr/bin/dunst", std::vector<std::string>{}, std::vector<std::string>{}, true);
  ready_ = daemon_->started() && waitForName(true);
}

DunstPeer::~DunstPeer() {
  // The process must end first: while it holds the name, waitForName(false) would poll for its
  // full ten seconds, and the next constructor would find the name taken and give up.
  if (daemon_) {
    daemon_.reset();
    waitForName(false);
  }
}

bool DunstPeer::nameHasOwner() const {
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", kName), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr,
      nullptr);
  // A failed call leaves this FALSE, so it reads as no owner.
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  return owned;
}

bool DunstPeer::waitForName(bool owned) const {
  const auto deadline = std::chrono::steady_clock::now() + kNameWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (nameHasOwner() == owned) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

uint32_t DunstPeer::notify(const std::string& summary, const std::string& body) {
  // Both builders stay empty, and g_variant_new below consumes them, so neither is cleared here.
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  // No time-out of its own: the benchmark closes each notification itself.
  GVariant* reply = g_dbus_connection_call_sync(
      bus_, kName, kPath, kName, "Notify",
      g_variant_new("(susssasa{sv}i)", "bench", 0u, "", summary.c_str(), body.c_str(), &actions,
                    &hints, 0),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  uint32_t id = 0;
  if (reply) {
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
  }
  return id;
}

void DunstPeer::close(uint32_t id) {
  GVariant* reply = g_dbus_connection_call_sync(bus_, kName, kPath, kName, "CloseNotification",
                                                g_variant_new("(u)", id), nullptr,
                                                G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  if (reply) {
    g_variant_unref(reply);
  }
}
