/*
 * Starts the service as a child process and learns its ports and certificate file from the JSON
 * line it prints when ready. Everything later is read from the same output: events() parses all
 * the lines kept so far, and rangesOf() filters those by request path, polling when reports are
 * still due.
 */
#include "tests/support/service_process.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace test_support {
namespace {

constexpr auto kReadyTimeout = std::chrono::seconds(20);
constexpr auto kReportTimeout = std::chrono::seconds(10);

}  // namespace

std::string ServiceProcess::defaultProgram() {
  const char* build = std::getenv("TRELLIS_BUILD_DIR");
  return std::string(build ? build : ".") + "/tools/service/trellis-service";
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& options,
                               const std::string& tls_dir,
                               const std::string& program) {
  std::vector<std::string> args = options;
  args.push_back("--exit-with-stdin");
  if (!tls_dir.empty()) {
    args.insert(args.end(), {"--tls-dir", tls_dir});
  }
  process_ = std::make_unique<ChildProcess>(program.empty() ? defaultProgram() : program, args);
  const std::string line = process_->waitForLine(
      [](const std::string& l) { return l.find("\"service\":\"ready\"") != std::string::npos; },
      kReadyTimeout);
  // After a time-out the line is "" and parses to a discarded value, so the ports stay 0 and
  // ready() is false.
  const auto ready = nlohmann::json::parse(line, nullptr, false);
  if (ready.is_object()) {
    http_port_ = ready.value("http_port", 0);
    https_port_ = ready.value("https_port", 0);
    ca_file_ = ready.value("ca_file", "");
  }
}

std::string ServiceProcess::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(http_port_) + path;
}

std::vector<nlohmann::json> ServiceProcess::events() const {
  std::vector<nlohmann::json> events;
  for (const auto& line : process_->lines()) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    // Lines with a "service" key, such as the ready line, are not events.
    if (event.is_object() && !event.contains("service")) {
      events.push_back(std::move(event));
    }
  }
  return events;
}

std::vector<std::string> ServiceProcess::rangesOf(const std::string& path, size_t at_least) const {
  const auto deadline = std::chrono::steady_clock::now() + kReportTimeout;
  while (true) {
    std::vector<std::string> ranges;
    for (const auto& event : events()) {
      if (event.value("request", "") == path) {
        ranges.push_back(event.value("range", ""));
      }
    }
    // With `at_least` 0 the first pass returns at once. At the deadline the ranges found so far
    // are returned, so the caller must check how many there are.
    if (ranges.size() >= at_least || std::chrono::steady_clock::now() >= deadline) {
      return ranges;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace test_support
