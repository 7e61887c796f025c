/*
 * Measures a WAV file from its chunks and plays it by name through libcanberra. Opening a player
 * only reads the file; the first playback connects to the sound output, and later ones reuse that
 * connection. The end of a playback arrives on another thread, so the handler is passed to
 * postToMain, while shared pointers keep the context and the handler alive even if the player is
 * destroyed in the meantime.
 */
#include "platform/desktop/sound_player.h"

#include <canberra.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"

namespace platform {
namespace {

// The lowest byte comes first: 44 AC 00 00 in hexadecimal is 68 + 172 * 256 = 44100. The cast to
// unsigned char keeps bytes from 80 up from being sign-extended over the higher ones. The caller
// makes sure that at + size lies within `bytes`.
uint32_t littleEndian(const std::string& bytes, size_t at, size_t size) {
  uint32_t value = 0;
  for (size_t i = 0; i < size; ++i) {
    value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// Said once per process: a desktop without sound output is an ordinary desktop.
void logNoOutputOnce(int error) {
  static std::atomic<bool> logged{false};
  if (!logged.exchange(true)) {
    logf("[SoundPlayer] no sound output (%s); sounds are not played", ca_strerror(error));
  }
}

}  // namespace

// Walks the chunks until the sample data and divides its length by the byte rate: 176400 bytes at
// 88200 a second last 2 seconds.
std::optional<double> wavDurationSeconds(const std::string& bytes) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    return std::nullopt;
  }
  uint32_t byte_rate = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const uint32_t size = littleEndian(bytes, at + 4, 4);
    const size_t body = at + 8;
    if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) {
      byte_rate = littleEndian(bytes, body + 8, 4);
    } else if (id == "data") {
      // The rate must have been read from an earlier format chunk; this also rules out a division
      // by zero.
      if (byte_rate == 0) {
        return std::nullopt;
      }
      // The stated size may exceed what the file holds, as in a truncated file; only bytes present
      // are counted.
      const size_t available = std::min<size_t>(size, bytes.size() - body);
      return static_cast<double>(available) / byte_rate;
    }
    // Chunks start at even offsets, so one of 3 bytes is followed by a padding byte and takes 4.
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// The libcanberra context, shared with playbacks in flight so that a late end of playback never
// reaches a player that is gone.
struct SoundPlayer::Context {
  ca_context* handle = nullptr;
  ~Context() {
    if (handle) {
      ca_context_destroy(handle);
    }
  }
};

SoundPlayer::SoundPlayer(std::string path, double duration_seconds)
    : path_(std::move(path)),
      duration_seconds_(duration_seconds),
      context_(std::make_shared<Context>()) {}

SoundPlayer::~SoundPlayer() = default;

std::unique_ptr<SoundPlayer> SoundPlayer::open(const std::string& path) {
  const auto bytes = readFile(path);
  const auto duration = bytes ? wavDurationSeconds(*bytes) : std::nullopt;
  if (!duration) {
    return nullptr;
  }
  return std::unique_ptr<SoundPlayer>(new SoundPlayer(path, *duration));
}

void SoundPlayer::play(std::function<void(bool played)> finished) {
  // Shared, because both the failure path and the playback record refer to the one handler. It is
  // called without a test for emptiness, so `finished` must hold a function.
  auto done = std::make_shared<std::function<void(bool)>>(std::move(finished));
  const auto fail = [done](int error) {
    logNoOutputOnce(error);
    postToMain([done] { (*done)(false); });
  };
  // Connected on first use. After a failure the handle stays null, so the next playback tries
  // again.
  if (!context_->handle) {
    ca_context* handle = nullptr;
    if (int error = ca_context_create(&handle); error != CA_SUCCESS) {
      fail(error);
      return;
    }
    ca_context_change_props(handle, CA_PROP_APPLICATION_NAME, "Trellis", nullptr);
    if (int error = ca_context_open(handle); error != CA_SUCCESS) {
      ca_context_destroy(handle);
      fail(error);
      return;
    }
    // Stored only once it is open; a context that failed to open has been destroyed above.
    context_->handle = handle;
  }
  ca_proplist* properties = nullptr;
  ca_proplist_create(&properties);
  ca_proplist_sets(properties, CA_PROP_MEDIA_FILENAME, path_.c_str());
  ca_proplist_sets(properties, CA_PROP_MEDIA_ROLE, "event");
  // Streamed, not uploaded to the server's sample cache: the browser process keeps no
  // server-side state behind.
  ca_proplist_sets(properties, CA_PROP_CANBERRA_CACHE_CONTROL, "never");
  // The callback runs on libcanberra's thread; it holds the context and the handler alive.
  struct Playback {
    std::shared_ptr<Context> context;
    std::shared_ptr<std::function<void(bool)>> done;
  };
  // A raw pointer, since it travels through a C callback: the callback deletes it, or the code
  // below does when the playback was not accepted.
  auto* playback = new Playback{context_, done};
  const int error = ca_context_play_full(
      context_->handle, 0, properties,
      [](ca_context*, uint32_t, int result, void* data) {
        auto* playback = static_cast<Playback*>(data);
        if (result != CA_SUCCESS) {
          logNoOutputOnce(result);
        }
        postToMain([done = playback->done, played = result == CA_SUCCESS] { (*done)(played); });
        // The context must not be destroyed from its own callback thread.
        postToMain([context = std::move(playback->context)] {});
        // The context was moved out before, so this delete cannot release the last reference to it
        // on this thread.
        delete playback;
      },
      playback);
  ca_proplist_destroy(properties);
  if (error != CA_SUCCESS) {
    delete playback;
    fail(error);
  }
}

}  // namespace platform
