#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace test_support {

// A PulseAudio server of its own for one test, on a private runtime folder, playing into a null
// sink, with `pactl subscribe` listening to it; stopped with the object.
class SoundServer {
 public:
  SoundServer();
  ~SoundServer();
  SoundServer(const SoundServer&) = delete;
  SoundServer& operator=(const SoundServer&) = delete;

  bool ready() const;
  // For PULSE_SERVER.
  std::string address() const { return "unix:" + socket(); }
  // Playback streams that have reached the server so far.
  size_t streams() const;
  // The server's own output, for a test that failed to start it.
  std::string log() const;

 private:
  std::string socket() const { return (dir_ / "native").string(); }

  const std::filesystem::path dir_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> subscribe_;
};

}  // namespace test_support
