/*
 * Runs a PulseAudio server in a folder of its own, with a second process that prints the server's
 * events. The constructor waits for the server's socket before it starts the listener, and
 * streams() counts the listener's lines about new playback streams.
 */
#include "tests/support/sound_server.h"

#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

namespace test_support {
namespace {

std::filesystem::path privateFolder() {
  // The process id keeps test programs running side by side apart, the counter the servers within
  // one program.
  static int count = 0;
  return std::filesystem::temp_directory_path() /
         ("sound-server-" + std::to_string(getpid()) + "-" + std::to_string(++count));
}

}  // namespace

SoundServer::SoundServer() : dir_(privateFolder()) {
  std::filesystem::create_directories(dir_);
  server_ = std::make_unique<ChildProcess>(
      "/usr/bin/pulseaudio",
      std::vector<std::string>{
          "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
          "--log-target=stderr",
          "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket(),
          "--load=module-null-sink sink_name=chime"},
      std::vector<std::string>{"HOME=" + dir_.string(), "XDG_RUNTIME_DIR=" + dir_.string(),
                               "PULSE_RUNTIME_PATH=" + dir_.string()},
      true);
  // Up to 100 waits of 50 ms, so about 5 s at the longest; the loop ends as soon as the socket
  // exists.
  for (int i = 0; i < 100 && !ready(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  subscribe_ =
      std::make_unique<ChildProcess>("/usr/bin/pactl", std::vector<std::string>{"subscribe"},
                                     std::vector<std::string>{"PULSE_SERVER=" + address()}, true);
  // Listening before the first stream can come.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

SoundServer::~SoundServer() {
  // The listener goes before the server it is connected to, and the folder last, once no process
  // uses it.
  subscribe_.reset();
  server_.reset();
  std::filesystem::remove_all(dir_);
}

bool SoundServer::ready() const {
  return std::filesystem::exists(socket());
}

size_t SoundServer::streams() const {
  size_t count = 0;
  for (const std::string& line : subscribe_->lines()) {
    // The comparison adds 1 for a matching line and 0 for another.
    count += line.find("Event 'new' on sink-input") != std::string::npos;
  }
  return count;
}

std::string SoundServer::log() const {
  std::string text;
  for (const std::string& line : server_->lines()) {
    text += line + "\n";
  }
  return text;
}

}  // namespace test_support
