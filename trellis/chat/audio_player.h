#pragma once

#include <memory>
#include <string>

namespace platform {
class SoundPlayer;
}

namespace trellis {

// The notification chime: one resource sound, played once at a time, so that a burst of popups
// gives one sound. Main thread.
class AudioPlayer {
 public:
  AudioPlayer();
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Loads the resource; without it the player stays empty and plays nothing.
  bool initWithAudioName(const std::string& name);
  // Does nothing while the sound still plays.
  void play();
  bool is_playing_() const { return is_playing_value_; }

 private:
  std::unique_ptr<platform::SoundPlayer> audioPlayer_;
  bool is_playing_value_ = false;
  // Cleared on destruction so that a late end of playback finds no player.
  std::shared_ptr<AudioPlayer*> self_;
};

}  // namespace trellis
