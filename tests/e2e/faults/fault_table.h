#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/service_process.h"

namespace faults {

// What a client gets from a fault: an answer that arrives whole but holds the wrong thing, or no
// usable answer at all (the transfer fails).
enum class Arrival { kWrongContent, kNoAnswer };

struct Fault {
  const char* kind;  // trellis-service's --fault
  Arrival arrival;
  // The start of the failure's reason where it is certain: a body without end must be cut off
  // by the client's limit, never held until a time-out.
  const char* reason = nullptr;
};

// Every way the local service can misbehave, for each client's table.
inline const std::vector<Fault>& allFaults() {
  static const std::vector<Fault> faults = {
      {"garbage", Arrival::kNoAnswer},
      {"not-http", Arrival::kNoAnswer},
      {"html-body", Arrival::kWrongContent},
      {"binary-body", Arrival::kWrongContent},
      {"huge-header", Arrival::kNoAnswer},
      {"many-headers", Arrival::kNoAnswer},
      {"redirect-loop", Arrival::kNoAnswer},
      {"redirect-to-http", Arrival::kNoAnswer},
      {"cut-headers", Arrival::kNoAnswer},
      {"cut-body", Arrival::kNoAnswer},
      {"stall-headers", Arrival::kNoAnswer},
      {"stall-body", Arrival::kNoAnswer},
      {"endless-body", Arrival::kNoAnswer, "answer larger than "},
  };
  return faults;
}

// The local service over HTTPS with `fault` on the paths matching `path_regex`. Its certificate
// lands in FAULTS_TLS_DIR, which the binary's settings (TRELLIS_SETTINGS) trust. A stall holds
// longer than any client waits, so the client's own time-out is what ends it. Check ready().
inline std::unique_ptr<test_support::ServiceProcess> startFaultyService(
    const Fault& fault,
    const std::string& path_regex,
    std::vector<std::string> options = {}) {
  const char* tls_dir = std::getenv("FAULTS_TLS_DIR");
  EXPECT_TRUE(tls_dir) << "FAULTS_TLS_DIR names no folder (ctest sets it)";
  options.insert(options.end(),
                 {"--fault", fault.kind, "--fault-path", path_regex, "--stall-ms", "30000"});
  return std::make_unique<test_support::ServiceProcess>(options, tls_dir ? tls_dir : "");
}

inline std::string secureUrl(const test_support::ServiceProcess& service, const std::string& path) {
  return "https://127.0.0.1:" + std::to_string(service.httpsPort()) + path;
}

// Whether the service has reported `at_least` faulty answers. A report can trail the answer it
// tells of: waits up to 10 s for it.
inline bool faultsSent(const test_support::ServiceProcess& service, size_t at_least = 1) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (true) {
    size_t count = 0;
    for (const auto& event : service.events()) {
      count += event.contains("fault");
    }
    if (count >= at_least || std::chrono::steady_clock::now() >= deadline) {
      return count >= at_least;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace faults
