/*
 * Opens a named sound resource and plays it, one run at a time. The completion callback reaches
 * the object through a shared slot that the destructor empties, so a callback that comes after
 * destruction finds null and does nothing.
 */
#include "trellis/chat/audio_player.h"

#include <QUrl>

#include "platform/base/log.h"
#include "platform/desktop/sound_player.h"
#include "trellis/base/resources.h"

namespace trellis {

AudioPlayer::AudioPlayer() : self_(std::make_shared<AudioPlayer*>(this)) {}

AudioPlayer::~AudioPlayer() {
  *self_ = nullptr;
}

bool AudioPlayer::initWithAudioName(const std::string& name) {
  const auto url = getResourceUrl(name);
  if (url) {
    audioPlayer_ =
        platform::SoundPlayer::open(QUrl(QString::fromStdString(*url)).toLocalFile().toStdString());
  }
  if (!audioPlayer_) {
    platform::logf("!!!Dorv:[AudioPlayer]get %s failed!", name.c_str());
    return false;
  }
  platform::logf("Dorv:[AudioPlayer]%s总秒数%f", name.c_str(), audioPlayer_->durationSeconds());
  return true;
}

void AudioPlayer::play() {
  if (!audioPlayer_ || is_playing_value_) {
    return;
  }
  is_playing_value_ = true;
  audioPlayer_->play([self = self_](bool played) {
    if (AudioPlayer* player = *self) {
      if (played) {
        platform::logf("Dorv:[AudioPlayer]音乐播放完成");
      }
      // Cleared whether or not the sound played, so a failed run does not block the next play().
      player->is_playing_value_ = false;
    }
  });
}

}  // namespace trellis
