#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Plays one sound file through the desktop's sound server (PulseAudio, or PipeWire through its
// PulseAudio service; ALSA where there is neither). A missing server or device is logged once
// per process and is not an error: the sound is then simply not heard. Main thread.
class SoundPlayer {
 public:
  // The player of a WAV file, or none when the file cannot be read as one.
  static std::unique_ptr<SoundPlayer> open(const std::string& path);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  double durationSeconds() const { return duration_seconds_; }
  // Starts one playback; `finished` runs on the main thread when it has ended, told whether the
  // sound was heard (false when it could not start or broke off).
  void play(std::function<void(bool played)> finished);

 private:
  struct Context;
  SoundPlayer(std::string path, double duration_seconds);

  const std::string path_;
  const double duration_seconds_;
  std::shared_ptr<Context> context_;
};

// The playing time of a PCM WAV file's bytes, or none when they are not one.
std::optional<double> wavDurationSeconds(const std::string& bytes);

}  // namespace platform
