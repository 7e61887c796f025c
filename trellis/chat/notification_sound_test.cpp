#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/log_capture.h"
#include "platform/base/main_thread.h"
#include "platform/desktop/test_support/scoped_environment.h"
#include "tests/support/child_process.h"
#include "trellis/chat/audio_player.h"
#include "trellis/chat/notification_manager.h"
#include "trellis/ui/widgets/test_support/widget_test.h"

namespace trellis {
namespace {

using namespace std::chrono_literals;

constexpr char kNewStream[] = "Event 'new' on sink-input";

NotifyInfo task(int i) {
  NotifyInfo info;
  info.set_notify_type_(1 + i % 3);
  info.set_str_subject_("第" + std::to_string(i) + "条");
  info.set_unread_count_(i);
  return info;
}

// A PulseAudio server of the test's own, on a private runtime folder, playing into a null sink;
// `pactl subscribe` reports every playback stream that reaches it.
class SoundServer {
 public:
  SoundServer() {
    std::filesystem::create_directories(dir_);
    const std::vector<std::string> env = {"HOME=" + dir_.string(),
                                          "XDG_RUNTIME_DIR=" + dir_.string(),
                                          "PULSE_RUNTIME_PATH=" + dir_.string()};
    server_ = std::make_unique<test_support::ChildProcess>(
        "/usr/bin/pulseaudio",
        std::vector<std::string>{
            "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
            "--log-target=stderr",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket(),
            "--load=module-null-sink sink_name=chime"},
        env, true);
    for (int i = 0; i < 100 && !std::filesystem::exists(socket()); ++i) {
      platform::runMainLoopUntil([] { return false; }, 50);
    }
    subscribe_ = std::make_unique<test_support::ChildProcess>(
        "/usr/bin/pactl", std::vector<std::string>{"subscribe"},
        std::vector<std::string>{"PULSE_SERVER=" + address()}, true);
  }
  ~SoundServer() {
    subscribe_.reset();
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  std::string log() const {
    std::string text;
    for (const std::string& line : server_->lines()) {
      text += line + "\n";
    }
    return text;
  }
  bool ready() const { return std::filesystem::exists(socket()); }
  std::string address() const { return "unix:" + socket(); }
  size_t streams() const {
    size_t count = 0;
    for (const std::string& line : subscribe_->lines()) {
      count += line.find(kNewStream) != std::string::npos;
    }
    return count;
  }

 private:
  std::string socket() const { return (dir_ / "native").string(); }

  const std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("sound-server-" + std::to_string(getpid()));
  std::unique_ptr<test_support::ChildProcess> server_;
  std::unique_ptr<test_support::ChildProcess> subscribe_;
};

class NotificationSoundTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { test::useBuildBundle(); }

  // Shows a burst of popups and waits until the chime has ended.
  static void burst(NotificationManager& manager, int count) {
    for (int i = 0; i < count; ++i) {
      manager.showMsg(task(i), nullptr);
    }
    ASSERT_TRUE(platform::runMainLoopUntil(
        [&] { return manager.audioPlayer_() && !manager.audioPlayer_()->is_playing_(); }, 10000));
  }
};

TEST_F(NotificationSoundTest, ABurstOfPopupsPlaysOneChime) {
  SoundServer server;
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
  EXPECT_LE(log.count("[SoundPlayer] no sound output"), 1u);
  EXPECT_FALSE(log.contains("音乐播放完成"));
  manager.closeAllWnd();
}

}  // namespace
}  // namespace trellis
