#include "tests/e2e/bridges/bridge_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/base/files.h"

namespace bridges_test {
namespace fs = std::filesystem;

namespace {

std::string buildDir() {
  const char* dir = std::getenv("TRELLIS_BUILD_DIR");
  return dir ? dir : ".";
}

// Checks the condition before the clock, so it runs at least once even with a zero timeout, and a
// change during the last sleep still counts.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

}  // namespace

bool waitUntilGone(pid_t pid) {
  return waitUntil(
      [&] {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        // The state letter follows the name in parentheses, as in "123 (peer) Z 1". The last ')'
        // is searched for because the name may itself hold one; two characters on is the state. An
        // unreadable file means the process is gone.
        return !std::getline(stat, line) || line.substr(line.rfind(')') + 2, 1) == "Z";
      },
      kDeadline);
}

std::vector<std::string> Peer::lines() const {
  std::vector<std::string> all;
  // A log that does not exist yet reads as empty, so waiting may begin before the peer has
  // started.
  std::istringstream text(platform::readFile(log_.string()).value_or(""));
  for (std::string line; std::getline(text, line);) {
    all.push_back(line);
  }
  return all;
}

std::vector<std::string> Peer::linesStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& line : lines()) {
    if (line.rfind(prefix, 0) == 0) {
      found.push_back(line);
    }
  }
  return found;
}

// Counts over the whole log, earlier lines included: to wait for one more line after two have been
// seen, pass n = 3.
bool Peer::waitFor(const std::string& prefix, size_t n, std::chrono::milliseconds timeout) const {
  return waitUntil([&] { return count(prefix) >= n; }, timeout);
}

std::vector<nlohmann::json> Peer::received(const std::string& function) const {
  std::vector<nlohmann::json> messages;
  for (const std::string& line : linesStartingWith("received ")) {
    // Parsing without exceptions turns malformed text into a discarded value, which the
    // is_object() check skips. The 9 is the length of "received ".
    const nlohmann::json message = nlohmann::json::parse(line.substr(9), nullptr, false);
    if (message.is_object() && message.value("function", "") == function) {
      messages.push_back(message);
    }
  }
  return messages;
}

void Peer::command(const std::string& line) const {
  // Without O_NONBLOCK, opening a pipe that nobody reads would block the test. With it the open
  // fails at once and the command is dropped.
  const int fd = open(commands_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  const std::string text = line + "\n";
  if (write(fd, text.data(), text.size()) < 0) {
    perror("peer command");
  }
  close(fd);
}

std::vector<pid_t> Peer::pids() const {
  std::vector<pid_t> found;
  for (const std::string& line : linesStartingWith("ready ")) {
    found.push_back(static_cast<pid_t>(std::atoi(line.c_str() + 6)));
  }
  return found;
}

void Peer::killAll() const {
  for (pid_t pid : pids()) {
    // atoi gives 0 for text that is no number, and kill(0, ...) would signal the test's own
    // process group.
    if (pid > 0) {
      kill(pid, SIGKILL);
    }
  }
}

// The peers' paths are built from root_, so root_ must stay declared before them in the class.
// Leftovers under the same root are removed first, since old log lines would be counted as new
// ones.
BridgeSession::BridgeSession(const std::string& name, std::vector<std::string> extra_environment)
    // Short: a socket's path has room for 107 bytes.
    : root_(fs::path(platform::temporaryDirectory()) /
            ("bridges-" + std::to_string(getpid()) + "-" + name.substr(0, 12))),
      msg_box_(root_ / "msgbox.log", root_ / "msgbox.commands"),
      video_player_(root_ / "videoplayer.log", root_ / "videoplayer.commands") {
  fs::remove_all(root_);
  fs::create_directories(root_ / "data/applications");
  fs::create_directories(root_ / "run");
  fs::permissions(root_ / "run", fs::perms::owner_all);
  writeEntry("com.zelk.client.MsgBox", msgBoxProgram(), msg_box_);
  writeEntry("com.zelk.client.VideoPlayer2", videoPlayerProgram(), video_player_);
  environment_ = {"XDG_DATA_DIRS=" + (root_ / "data").string(),
                  "XDG_DATA_HOME=" + (root_ / "home").string(),
                  "XDG_RUNTIME_DIR=" + (root_ / "run").string(),
                  "HOME=" + (root_ / "home").string(),
                  "QT_QPA_PLATFORM=offscreen",
                  "TRELLIS_LOG=stderr"};
  for (std::string& extra : extra_environment) {
    // The name keeps its '=', so that replacing "HOME=" leaves a variable such as "HOMEPAGE="
    // alone. Among extras of the same name the last one wins.
    const std::string name = extra.substr(0, extra.find('=') + 1);
    std::erase_if(environment_, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
    environment_.push_back(std::move(extra));
  }
}

BridgeSession::~BridgeSession() {
  if (host_) {
    if (host_->waitForExit(0ms) < 0) {  // a test may have ended it already
      host_->writeLine("quit");
      host_->waitForExit(10s);
    }
    // The logs lie under root_, so a failed test's output has to be printed before the folder
    // goes.
    if (testing::Test::HasFailure()) {
      for (const std::string& line : host_->lines()) {
        std::fprintf(stderr, "host: %s\n", line.c_str());
      }
      for (const Peer* peer : {&msg_box_, &video_player_}) {
        for (const std::string& line : peer->lines()) {
          std::fprintf(stderr, "%s: %s\n", peer->logPath().filename().c_str(), line.c_str());
        }
      }
    }
  }
  host_.reset();
  peers_by_hand_.clear();
  // Peers launched from a desktop entry are not in peers_by_hand_; their process ids are known
  // from the logs, so this must come before remove_all().
  msg_box_.killAll();
  video_player_.killAll();
  fs::remove_all(root_);
}

std::string BridgeSession::msgBoxProgram() {
  return buildDir() + "/tools/peers/msgbox/msgbox-peer";
}

std::string BridgeSession::videoPlayerProgram() {
  return buildDir() + "/tools/peers/videoplayer/videoplayer-peer";
}

std::vector<std::string> BridgeSession::peerArguments(const Peer& peer) {
  return {"--log", peer.logPath().string(), "--commands", peer.commandsPath().string()};
}

void BridgeSession::writeEntry(const std::string& identifier,
                               const std::string& program,
                               const Peer& peer) {
  // Arguments are joined by plain spaces without quoting, so the program and log paths must not
  // contain any.
  std::string exec = program;
  for (const std::string& arg : peerArguments(peer)) {
    exec += " " + arg;
  }
  std::ofstream(root_ / "data/applications" / (identifier + ".desktop"))
      << "[Desktop Entry]\nType=Application\nName=" << identifier << "\nExec=" << exec << "\n";
}

// Creates host_, which is null until then; send(), waitForLine(), callbacks() and the line counts
// all dereference it.
void BridgeSession::startHost() {
  host_ = std::make_unique<test_support::ChildProcess>(
      buildDir() + "/tools/host/trellis-host", std::vector<std::string>{"--libdir", buildDir()},
      environment_, true);
  send(R"(OnInit '{"resource_bundle_path":"$BUNDLE","browser_version":"125.0.6422.61"}')");
}

void BridgeSession::startPeerByHand(const Peer& peer, const std::string& program, bool silent) {
  std::vector<std::string> args = peerArguments(peer);
  if (silent) {
    args.push_back("--silent");
  }
  // Taken before the launch, so that the wait below is for this run's line: with one earlier run
  // it waits for the second "ready ".
  const size_t runs = peer.count("ready ");
  // The library recognises a run whose first arguments are the entry's; --silent may follow.
  peers_by_hand_.push_back(
      std::make_unique<test_support::ChildProcess>(program, args, environment_));
  peer.waitFor("ready ", runs + 1);
}

void BridgeSession::send(const std::string& line) {
  host_->writeLine(line);
}

std::string BridgeSession::waitForLine(const std::string& text,
                                       size_t from,
                                       std::chrono::milliseconds timeout) {
  return host_->waitForLine(
      [&](const std::string& line) { return line.find(text) != std::string::npos; }, timeout, from);
}

// Log lines share the output with callbacks; those that are not JSON objects with a "command" are
// passed over.
std::vector<std::pair<int, std::string>> BridgeSession::callbacks() const {
  std::vector<std::pair<int, std::string>> found;
  for (const std::string& line : host_->lines()) {
    const nlohmann::json printed = nlohmann::json::parse(line, nullptr, false);
    if (printed.is_object() && printed.contains("command")) {
      found.emplace_back(printed.value("command", 0), printed.value("data", ""));
    }
  }
  return found;
}

// Counts matches since the host started, not since the call. After two callbacks (41, "2"),
// waiting for another takes n = 3; n = 1 would return at once.
bool BridgeSession::waitForCallback(int command, const std::string& data, size_t n) {
  return waitUntil(
      [&] {
        size_t seen = 0;
        for (const auto& callback : callbacks()) {
          seen += callback == std::make_pair(command, data) ? 1 : 0;
        }
        return seen >= n;
      },
      kDeadline);
}

size_t BridgeSession::countLines(const std::string& text) const {
  size_t n = 0;
  for (const std::string& line : host_->lines()) {
    n += line.find(text) != std::string::npos ? 1 : 0;
  }
  return n;
}

}  // namespace bridges_test
