/*
 * Moves the focus between two shown windows and checks which ones the tracker reports as resigned
 * and as become key. Window activation is asynchronous, so each switch spins the main loop until
 * keyWindow agrees, or fails after five seconds.
 */
#include "platform/ui/key_window_tracker.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <vector>

#include "platform/base/main_thread.h"

namespace ui {
namespace {

TEST(KeyWindowTrackerTest, AnnouncesTheWindowThatLosesTheFocus) {
  QWidget first, second;
  first.setGeometry(0, 0, 100, 100);
  second.setGeometry(200, 0, 100, 100);
  first.show();
  second.show();
  KeyWindowTracker& tracker = KeyWindowTracker::instance();
  first.activateWindow();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return tracker.keyWindow() == &first; }, 5000));

  // Connected only once first is key, so its own arrival is not in the lists.
  std::vector<QWidget*> resigned, became;
  QObject::connect(&tracker, &KeyWindowTracker::windowDidResignKey, &first,
                   [&](QWidget* w) { resigned.push_back(w); });
  QObject::connect(&tracker, &KeyWindowTracker::windowDidBecomeKey, &first,
                   [&](QWidget* w) { became.push_back(w); });
  second.activateWindow();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return tracker.keyWindow() == &second; }, 5000));
  EXPECT_EQ(resigned, std::vector<QWidget*>{&first});
  EXPECT_EQ(became, std::vector<QWidget*>{&second});

  first.activateWindow();
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return tracker.keyWindow() == &first; }, 5000));
  // The list accumulates: first from the earlier switch, second from this one.
  EXPECT_EQ(resigned, (std::vector<QWidget*>{&first, &second}));
}

}  // namespace
}  // namespace ui
