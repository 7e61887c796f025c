#pragma once

#include <string>
#include <string_view>

#include "platform/base/json_reader.h"

namespace platform {

// The values left to the implementer (service hosts, time-outs, limits), with their defaults in
// one table. A JSON object in the file named by TRELLIS_SETTINGS overrides any of them; tests and
// the workbench point the hosts at a loopback service that way. Read once, then immutable.
class Settings {
 public:
  static const Settings& instance();

  std::string text(std::string_view key) const;
  double number(std::string_view key) const;
  bool flag(std::string_view key) const;

  // Builds settings from defaults plus an override object (for tests; instance() uses the file).
  static Settings fromOverrides(const Json& overrides);

 private:
  Settings() = default;
  const Json& value(std::string_view key) const;

  Json values_;
};

}  // namespace platform
