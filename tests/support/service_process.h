#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"

namespace test_support {

// trellis-service started for one test or benchmark with the given options, on free loopback
// ports; ready once constructed (check ready()). It ends when this object goes.
class ServiceProcess {
 public:
  // `program` defaults to the service in TRELLIS_BUILD_DIR. With `tls_dir`, HTTPS is served too.
  explicit ServiceProcess(const std::vector<std::string>& options,
                          const std::string& tls_dir = "",
                          const std::string& program = "");

  bool ready() const { return http_port_ > 0; }
  int httpPort() const { return http_port_; }
  int httpsPort() const { return https_port_; }
  const std::string& caFile() const { return ca_file_; }
  std::string url(const std::string& path) const;

  // The service's event lines since it became ready (requests, faults), parsed.
  std::vector<nlohmann::json> events() const;
  // The Range header of every request to `path`, in order ("" for none). A request's report
  // can trail its answer: with `at_least`, waits up to 10 s until that many have been reported.
  std::vector<std::string> rangesOf(const std::string& path, size_t at_least = 0) const;

  static std::string defaultProgram();

 private:
  std::unique_ptr<ChildProcess> process_;
  int http_port_ = 0;
  int https_port_ = 0;
  std::string ca_file_;
};

}  // namespace test_support
