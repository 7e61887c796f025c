/*
 * Runs NotificationManager against a test sound server and checks how often its popups ring. Each
 * test points PULSE_SERVER at an address before it builds the manager, then turns audio on and
 * starts the log capture before the first popup, so that the log and the server's stream count
 * cover the whole run. Waiting is done by running the main loop, never by sleeping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "tests/support/sound_server.h"
#include "trellis/chat/audio_player.h"
#include "trellis/chat/notification_manager.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

NotifyInfo task(int i) {
  NotifyInfo info;
  // Cycles through the types 1, 2 and 3: i = 0 gives 1, i = 4 gives 2.
  info.set_notify_type_(1 + i % 3);
  info.set_str_subject_("第" + std::to_string(i) + "条");
  info.set_unread_count_(i);
  return info;
}

class NotificationSoundTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::useBuildBundle(); }

  // Shows a burst of popups and waits until the chime has ended.
  static void burst(NotificationManager& manager, int count) {
    for (int i = 0; i < count; ++i) {
      manager.showMsg(task(i), nullptr);
    }
    // A missing player counts as not finished, so the wait ends early only once a player exists
    // and is idle.
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] { return manager.audioPlayer_() && !manager.audioPlayer_()->is_playing_(); }, 10000));
  }
};

TEST_F(NotificationSoundTest, ABurstOfPopupsPlaysOneChime) {
  test_support::SoundServer server;
  ASSERT_TRUE(server.ready()) << server.log();
  platform::testing::ScopedEnvironment env;
  env.set("PULSE_SERVER", server.address());
  NotificationManager manager;
  manager.setAudioEnabled(true);
  platform::LogCapture log;

  burst(manager, 20);
  EXPECT_EQ(log.count("Dorv:[AudioPlayer]音乐播放完成"), 1u);
  // Give a second stream, had there been one, the time to show.
  platform::runMainLoopUntil([] { return false; }, 500);
  EXPECT_EQ(server.streams(), 1u);

  // Once the chime has ended, the next record rings again.
  burst(manager, 1);
  // The count includes the first burst's stream, so 2 means exactly one new one.
  ASSERT_TRUE(platform::runMainLoopUntil([&] { return server.streams() == 2; }, 5000));
  manager.closeAllWnd();
}

TEST_F(NotificationSoundTest, NoSoundServerIsNoError) {
  const auto missing = std::filesystem::temp_directory_path() / "no-sound-server" / "native";
  platform::testing::ScopedEnvironment env;
  env.set("PULSE_SERVER", "unix:" + missing.string());
  NotificationManager manager;
  manager.setAudioEnabled(true);
  platform::LogCapture log;
  burst(manager, 3);
  burst(manager, 3);
  // Two bursts may report the missing output once at most, not once for each popup.
  EXPECT_LE(log.count("[SoundPlayer] no sound output"), 1u);
  EXPECT_FALSE(log.contains("音乐播放完成"));
  manager.closeAllWnd();
}

}  // namespace
}  // namespace trellis
