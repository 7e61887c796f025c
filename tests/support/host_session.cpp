/*
 * Runs the host as a child process and talks to it in lines of text. The constructor writes the
 * settings and folders under the root, starts the host with its environment pointing there, and
 * sends OnInit. A query goes through call(), which writes a command and waits for the JSON line
 * that carries the matching function name. Log and callback lines come through the same stream, so
 * each reader picks out its own kind and skips the rest.
 */
#include "tests/support/host_session.h"

#include <cstdlib>
#include <fstream>
#include <thread>

namespace test_support {
namespace {

using namespace std::chrono_literals;

std::string buildDir() {
  const char* dir = std::getenv("TRELLIS_BUILD_DIR");
  return dir ? dir : ".";
}

// One output line of the host as JSON. The library's line for a host message ends in "\n.", so
// the line printed after it begins with that dot.
HostSession::Json parseLine(const std::string& line) {
  // The prefix test looks at position 0 only: `.{"function":"click"}` is parsed from index 1, a
  // line without the dot from index 0.
  const size_t start = line.rfind('.', 0) == 0 ? 1 : 0;
  // With exceptions off, a line that isn't JSON gives a discarded value, which fails the callers'
  // is_object() checks.
  return HostSession::Json::parse(line.substr(start), nullptr, false);
}

}  // namespace

HostSession::HostSession(const std::filesystem::path& root, const Json& settings) : root_(root) {
  std::filesystem::create_directories(root_ / "home");
  std::filesystem::create_directories(root_ / "config");
  // A Chinese desktop names its download folder in the user's language.
  std::ofstream(root_ / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\n";
  // The temporary stream closes at the end of the statement, so the settings are on disk before
  // the host starts.
  std::ofstream(root_ / "settings.json") << settings.dump();
  host_ = std::make_unique<ChildProcess>(
      buildDir() + "/tools/host/trellis-host", std::vector<std::string>{"--libdir", buildDir()},
      std::vector<std::string>{"HOME=" + (root_ / "home").string(),
                               "XDG_CONFIG_HOME=" + (root_ / "config").string(),
                               "TRELLIS_SETTINGS=" + (root_ / "settings.json").string(),
                               "QT_QPA_PLATFORM=offscreen", "TRELLIS_LOG=stderr"},
      true);
  send(R"(OnInit '{"resource_bundle_path":"$BUNDLE","browser_version":"125.0.6422.61"}')");
}

HostSession::Json HostSession::call(const std::string& line, const std::string& function) {
  // Counted before sending, so that a reply already printed for the same function is not taken for
  // this one.
  const size_t from = host_->lineCount();
  send(line);
  const std::string printed = host_->waitForLine(
      [&](const std::string& l) {
        const Json j = parseLine(l);
        return j.is_object() && j.value("function", "") == function;
      },
      kDeadline, from);
  const Json parsed = parseLine(printed);
  // After a time-out the line is "", which does not parse, and the caller gets a null value.
  return parsed.is_object() ? parsed["result"] : Json();
}

std::vector<std::string> HostSession::texts(const std::string& title) {
  std::vector<std::string> names;
  // A null result has no elements, so a time-out gives an empty list.
  for (const Json& widget : call("widgets " + title, "widgets")) {
    if (!widget.value("name", "").empty()) {
      names.push_back(widget["name"]);
    }
  }
  return names;
}

bool HostSession::shows(const std::string& title, const std::string& text) {
  for (const auto& shown : texts(title)) {
    if (shown == text) {
      return true;
    }
  }
  return false;
}

bool HostSession::waitToShow(const std::string& title, const std::string& text) {
  // The deadline is checked between polls; a poll already under way may run past it.
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (std::chrono::steady_clock::now() < deadline) {
    if (shows(title, text)) {
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

std::vector<std::string> HostSession::windowTitles() {
  std::vector<std::string> titles;
  for (const Json& window : call("windows", "windows")) {
    titles.push_back(window.value("title", ""));
  }
  return titles;
}

bool HostSession::click(const std::string& title, const std::string& control) {
  const Json result = call("click " + title + " " + control, "click");
  return result.is_object() && result.value("clicked", false);
}

std::vector<std::pair<int, std::string>> HostSession::callbacks() const {
  std::vector<std::pair<int, std::string>> found;
  for (const auto& line : host_->lines()) {
    const Json j = parseLine(line);
    if (j.is_object() && j.contains("command")) {
      found.emplace_back(j.value("command", 0), j.value("data", ""));
    }
  }
  return found;
}

bool HostSession::waitForLog(const std::string& fragment) {
  // The search starts at the first line, so a fragment logged before this call also counts.
  return !host_
              ->waitForLine(
                  [&](const std::string& l) { return l.find(fragment) != std::string::npos; },
                  kDeadline)
              .empty();
}

}  // namespace test_support
