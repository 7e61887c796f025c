#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"

namespace test_support {

// One trellis-host (from the build folder, TRELLIS_BUILD_DIR) with a home, a configuration
// folder and settings of its own, on Qt's offscreen platform, after OnInit with the bundle
// beside the libraries. Its output lines and log lines are read together.
class HostSession {
 public:
  using Json = nlohmann::json;
  static constexpr std::chrono::seconds kDeadline{30};

  HostSession(const std::filesystem::path& root, const Json& settings);

  void send(const std::string& line) { host_->writeLine(line); }

  // Sends a host command and returns the result it printed.
  Json call(const std::string& line, const std::string& function);

  // The texts of the visible controls of the window with this title.
  std::vector<std::string> texts(const std::string& title);
  bool shows(const std::string& title, const std::string& text);
  // Polls the window until it shows `text`.
  bool waitToShow(const std::string& title, const std::string& text);
  std::vector<std::string> windowTitles();
  // The visible windows as the host lists them (title, x, y, width, height; Qt's coordinates).
  Json windows() { return call("windows", "windows"); }
  bool click(const std::string& title, const std::string& control);

  // The host's callback lines so far, as (command, data).
  std::vector<std::pair<int, std::string>> callbacks() const;

  // Waits for a log line holding `fragment`.
  bool waitForLog(const std::string& fragment);

  ChildProcess& process() { return *host_; }
  std::filesystem::path home() const { return root_ / "home"; }
  std::filesystem::path config() const { return root_ / "config"; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<ChildProcess> host_;
};

}  // namespace test_support
