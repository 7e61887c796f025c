#pragma once

#include <gio/gio.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

// dunst, the distribution's notification daemon, started on the session bus and the X server
// of the benchmark, and its notifications sent over a session-bus connection made once, as a
// client that is already connected sends them.
class DunstPeer {
 public:
  explicit DunstPeer(GDBusConnection* bus);
  // Ends the daemon (its process, by id) and waits until its bus name is free again.
  ~DunstPeer();
  DunstPeer(const DunstPeer&) = delete;
  DunstPeer& operator=(const DunstPeer&) = delete;

  // Whether the daemon started and owns org.freedesktop.Notifications.
  bool isReady() const { return ready_; }
  // The Notify call; the notification's id, or 0 when the call failed.
  uint32_t notify(const std::string& summary, const std::string& body);
  void close(uint32_t id);

 private:
  bool nameHasOwner() const;
  bool waitForName(bool owned) const;

  GDBusConnection* bus_;
  std::unique_ptr<test_support::ChildProcess> daemon_;
  bool ready_ = false;
};
